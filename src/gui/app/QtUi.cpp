#include "app/QtUi.h"

#include "app/CStringArrayDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStringDecoder>
#include <QUrl>

using velquist::MsgButtons;
using velquist::MsgIcon;
using velquist::MsgResult;

QtUi::QtUi(QWidget* parent, QStatusBar* statusBar) : m_parent(parent), m_statusBar(statusBar) {}

QtUi::QtUi(QWidget* parent, StatusSink statusSink) : m_parent(parent), m_statusSink(std::move(statusSink)) {}

QtUi::~QtUi()
{
    // A wait cursor left on by an early return must not outlive its owner.
    while (m_waitDepth > 0)
        EndWaitCursor();
}

QString QtUi::FromCoreText(std::string_view text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    if (!utf8.hasError())
        return decoded;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QMessageBox::StandardButtons QtUi::ButtonsFor(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

MsgResult QtUi::ResultFor(int pressed, MsgButtons buttons)
{
    switch (pressed) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: break;
    }
    // The box went away without a button: answer as its escape button would.
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::YesNo: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

QMessageBox::Icon QtUi::IconFor(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QWidget* QtUi::dialogParent() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_parent;
}

MsgResult QtUi::MessageBox(std::string_view text, MsgButtons buttons, MsgIcon icon, std::string_view caption)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(caption.empty() ? QStringLiteral("Velquist") : FromCoreText(caption));
    // Device texts may hold '<' or '&': never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(FromCoreText(text));
    box.setIcon(IconFor(icon));
    box.setStandardButtons(ButtonsFor(buttons));
    return ResultFor(box.exec(), buttons);
}

QString QtUi::FileFilter(std::string_view filter)
{
    QString result = FromCoreText(filter);
    static const QRegularExpression pattern(QStringLiteral("\\(([^)]*)\\)"));
    QRegularExpressionMatch match = pattern.match(result);
    if (!match.hasMatch())
        return result;
    QStringList patterns = match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : QStringList(patterns)) {
        const QString lower = p.toLower();
        if (lower != p && !patterns.contains(lower))
            patterns << lower;
    }
    result.replace(match.capturedStart(1), match.capturedLength(1), patterns.join(QLatin1Char(' ')));
    return result;
}

std::optional<std::filesystem::path> QtUi::chooseFile(bool save, std::string_view title, std::string_view defaultName,
                                                      std::string_view filter)
{
    QFileDialog dialog(dialogParent(), FromCoreText(title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!filter.empty()) {
        // Several filters are separated by ";;", as Qt's file dialog takes them.
        QStringList nameFilters;
        for (const QString& one : FromCoreText(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts))
            nameFilters << FileFilter(one.toStdString());
        const QString nameFilter = nameFilters.value(0);
        dialog.setNameFilters(nameFilters);
        // A name typed without extension gets the document's one, as the filter shows it.
        static const QRegularExpression ext(QStringLiteral("\\*\\.(\\w+)"));
        QRegularExpressionMatch m = ext.match(nameFilter);
        if (save && m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
    }
    if (!defaultName.empty())
        dialog.selectFile(FromCoreText(defaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QByteArray name = QFile::encodeName(dialog.selectedFiles().constFirst());
    return std::filesystem::path(std::string(name.constData(), std::size_t(name.size())));
}

std::optional<std::filesystem::path> QtUi::ChooseOpenFile(std::string_view title, std::string_view defaultName,
                                                          std::string_view filter)
{
    return chooseFile(false, title, defaultName, filter);
}

std::optional<std::filesystem::path> QtUi::ChooseSaveFile(std::string_view title, std::string_view defaultName,
                                                          std::string_view filter)
{
    return chooseFile(true, title, defaultName, filter);
}

std::optional<std::size_t> QtUi::ChooseFromList(std::string_view title, const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromUtf8(line.data(), qsizetype(line.size()));
    CStringArrayDialog dlg(list, dialogParent());
    dlg.setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
    if (dlg.exec() != QDialog::Accepted || dlg.SelectedIndex() < 0)
        return std::nullopt;
    return std::size_t(dlg.SelectedIndex());
}

void QtUi::BeginWaitCursor()
{
    ++m_waitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUi::EndWaitCursor()
{
    // Unbalanced ends must not take away a cursor someone else set.
    if (m_waitDepth == 0)
        return;
    --m_waitDepth;
    QApplication::restoreOverrideCursor();
}

void QtUi::Beep() { QApplication::beep(); }

void QtUi::SetStatusText(std::string_view text)
{
    const QString message = FromCoreText(text);
    if (m_statusSink)
        m_statusSink(message);
    else if (m_statusBar)
        m_statusBar->showMessage(message);
}

bool QtUi::OpenWithDefaultProgram(const std::filesystem::path& file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(file.string().c_str())));
}

int QtUi::RunCommand(std::string_view commandLine)
{
    QStringList arguments = QProcess::splitCommand(FromCoreText(commandLine));
    if (arguments.isEmpty())
        return -1;
    QProcess process;
    process.setProgram(arguments.takeFirst());
    process.setArguments(arguments);
    // Output goes where ours goes (a full pipe would stall the child); nothing to read.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    // Windows keep painting while the program runs, but take no input meanwhile.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (process.exitStatus() == QProcess::CrashExit)
        return -1;
    return process.exitCode();
}
