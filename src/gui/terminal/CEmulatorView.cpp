/*
 * Hosts a CommandInterpreter in a window with a command line, an arm selector, a read-only
 * transcript and the Transcript and Commands menus. Typed text goes through OnChangeCommand, which
 * may leave the line, rewrite it or execute it. The view mirrors the result into the command line,
 * and m_settingText keeps onCommandEdited from reacting while the view writes the line itself. The
 * interpreter is given this view as its EmulatorHost; the host methods below add transcript lines,
 * queue a macro's next line and close the window. The command history and the time-stamp switch
 * are kept in the settings.
 */
#include "terminal/CEmulatorView.h"

#include "app/CFindDialog.h"
#include "app/CProgressWnd.h"
#include "app/QtUi.h"
#include "document/CTarn3Doc.h"
#include "platform/FileIo.h"
#include "platform/SettingsKeys.h"
#include "terminal/CommandInterpreter.h"
#include "terminal/DeviceCommandMenu.h"
#include "terminal/TerminalSession.h"
#include "ui/Ui.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace keys = velquist::settings;

namespace {

std::string toCore(const QString& text) { return text.toStdString(); }

} // namespace

// This is a function-local static: one session, shared by every emulator window and created on
// first use.
velquist::TerminalSession& CEmulatorView::Session()
{
    static velquist::TerminalSession session;
    return session;
}

CEmulatorView::CEmulatorView(velquist::CTarn3Doc& doc, const AppServices& services, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_services(services)
{
    // The view is taken as an EmulatorHost reference, so the interpreter gets this object's host
    // base.
    velquist::EmulatorHost& host = *this;
    m_terminal = std::make_unique<velquist::CommandInterpreter>(doc, services.ports, Session(), services.ui, host);
    setWindowTitle(kTitlePrefix + QtUi::FromCoreText(doc.Title()));

    m_menuBar = new QMenuBar(this);
    m_commandLine = new QLineEdit(this);
    m_commandLine->setObjectName("CommandLine");
    m_commandLine->installEventFilter(this);
    m_transcriptEdit = new QPlainTextEdit(this);
    m_transcriptEdit->setObjectName("Transcript");
    m_transcriptEdit->setReadOnly(true);
    m_transcriptEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_transcriptEdit->setFont(fixed);
    m_commandLine->setFont(fixed);
    m_armList = new QComboBox(this);
    m_armList->setObjectName("ArmList");
    // Items show the arm one-based and keep the zero-based number as data; for example, arm 0
    // appears as "Arm 1".
    for (int arm : m_terminal->AddressedArms())
        m_armList->addItem(QString("Arm %1").arg(arm + 1), arm);
    // activated fires only on the user's choice, so setting the index in afterCommand does not
    // call SelectArm again.
    connect(m_armList, &QComboBox::activated, this, [this](int index) {
        m_terminal->SelectArm(m_armList->itemData(index).toInt());
        m_commandLine->setFocus();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("&Command:", this));
    // The label is fetched back from the layout to set its buddy, so its mnemonic focuses the
    // command line.
    static_cast<QLabel*>(top->itemAt(0)->widget())->setBuddy(m_commandLine);
    top->addWidget(m_commandLine, 1);
    top->addWidget(m_armList);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->addLayout(top);
    layout->addWidget(m_transcriptEdit, 1);

    // The transcript is 42 columns of command and a reply: wide enough for both.
    const QFontMetrics metrics(fixed);
    m_transcriptEdit->setMinimumSize(metrics.horizontalAdvance(QString(100, 'M')), metrics.lineSpacing() * 24);
    connect(m_commandLine, &QLineEdit::textEdited, this, &CEmulatorView::onCommandEdited);
    // Return stores the line in the history, then passes the text on with a carriage return
    // appended, as a typed Enter.
    connect(m_commandLine, &QLineEdit::returnPressed, this, [this] {
        remember(m_commandLine->text());
        onCommandEdited(m_commandLine->text() + "\r");
    });

    // The history loads from keys 1 to kHistoryLength and stops at the first empty key.
    for (int i = 1; i <= kHistoryLength; ++i) {
        const std::string line = keys::Get(m_services.settings, keys::kTerminalHistory, i);
        if (line.empty())
            break;
        m_history.append(QtUi::FromCoreText(line));
    }
    buildMenus();
    // The Edit commands follow the focus, the selection and the clipboard.
    connect(qApp, &QApplication::focusChanged, this, [this] { CommandStatesChanged(); });
    connect(m_commandLine, &QLineEdit::selectionChanged, this, [this] { CommandStatesChanged(); });
    connect(m_transcriptEdit, &QPlainTextEdit::selectionChanged, this, [this] { CommandStatesChanged(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { CommandStatesChanged(); });
    // This is applied after buildMenus, so the Time Stamps action exists and gets checked to
    // match.
    SetTimeStamps(keys::Get(m_services.settings, keys::kTerminalTimeStamps) != 0);
    setProperty("helpContext", velquist::CommandInterpreter::kWindowHelpId);
    m_commandLine->setFocus();
}

CEmulatorView::~CEmulatorView() = default;

bool CEmulatorView::CanRun(Command command) const
{
    // The focused widget decides: Cut and Paste work only in the command line, while Copy also
    // works from a transcript selection.
    const QWidget* focus = QApplication::focusWidget();
    const bool inLine = focus == m_commandLine;
    switch (command) {
    case Command::EditCut: return inLine && m_commandLine->hasSelectedText();
    case Command::EditCopy:
        return (inLine && m_commandLine->hasSelectedText()) ||
               (focus == m_transcriptEdit && m_transcriptEdit->textCursor().hasSelection());
    case Command::EditPaste: return inLine && !QGuiApplication::clipboard()->text().isEmpty();
    default: return false;
    }
}

void CEmulatorView::Run(Command command)
{
    if (!CanRun(command))
        return;
    const bool inLine = QApplication::focusWidget() == m_commandLine;
    switch (command) {
    case Command::EditCut: m_commandLine->cut(); break;
    case Command::EditCopy:
        if (inLine)
            m_commandLine->copy();
        else
            m_transcriptEdit->copy();
        break;
    case Command::EditPaste:
        // A pasted line is typed as it stands: through the command line's rules.
        m_commandLine->paste();
        // The whole line is handed over, not just the pasted part.
        onCommandEdited(m_commandLine->text());
        break;
    default: break;
    }
}

void CEmulatorView::buildMenus()
{
    QMenu* transcript = m_menuBar->addMenu("&Transcript");
    QAction* save = transcript->addAction("&Save As...", this, &CEmulatorView::SaveTranscript);
    save->setShortcut(QKeySequence::Save);
    // WidgetWithChildrenShortcut confines Save and Find to this window, so several emulator
    // windows don't clash.
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    save->setStatusTip("Saves the transcript as a text file");
    // The action is also added to this widget, so its shortcut context covers the view and its
    // children.
    addAction(save);
    QAction* findAction = transcript->addAction("&Find...", this, &CEmulatorView::ShowFind);
    findAction->setShortcut(QKeySequence::Find);
    findAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    findAction->setStatusTip("Searches the transcript for a text");
    addAction(findAction);
    QAction* stamps = transcript->addAction("&Time Stamps");
    stamps->setObjectName("TimeStamps");
    stamps->setCheckable(true);
    stamps->setStatusTip("Shows the time each transcript line was added");
    connect(stamps, &QAction::toggled, this, [this](bool on) {
        SetTimeStamps(on);
        keys::Set(m_services.settings, keys::kTerminalTimeStamps, on ? 1 : 0);
    });
    QAction* clear = transcript->addAction("C&lear", this, [this] {
        // Clear goes through the interpreter's own CLS command rather than emptying only the
        // display.
        m_terminal->m_command = "CLS";
        m_terminal->ExecuteCommand();
    });
    clear->setStatusTip("Empties the transcript (CLS)");

    QMenu* commands = m_menuBar->addMenu("&Commands");
    commands->setObjectName("CommandsMenu");
    commands->setToolTipsVisible(true);
    for (const auto& sub : velquist::DeviceCommandMenu::SubMenus()) {
        QMenu* menu = commands->addMenu(QString::fromLatin1(sub.title));
        for (const auto& command : sub.commands) {
            QString label = QString::fromStdString(velquist::DeviceCommandMenu::Label(command));
            // A literal '&' is doubled so it is not taken as a mnemonic; the leading '&' then
            // makes the label's first character the mnemonic.
            label.replace("&", "&&");
            QAction* action = menu->addAction("&" + label);
            action->setStatusTip(QString::fromLatin1(command.prompt));
            const int id = command.id;
            connect(action, &QAction::triggered, this, [this, id] { onDeviceCommand(id); });
            // Only the command with this id gets F4. It is also added to the widget, so the key
            // works while the view has focus.
            if (id == 18101) {
                action->setShortcut(Qt::Key_F4);
                action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                addAction(action);
            }
        }
    }
}

void CEmulatorView::onCommandEdited(const QString& text)
{
    // Edits the view makes itself, while mirroring the interpreter's line, are skipped.
    if (m_settingText)
        return;
    using Change = velquist::CommandInterpreter::Change;
    const Change change = m_terminal->OnChangeCommand(toCore(text));
    m_settingText = true;
    // Rewritten means the interpreter changed the line, so it is written back with the cursor at
    // the end.
    if (change == Change::Rewritten) {
        m_commandLine->setText(QtUi::FromCoreText(m_terminal->m_command));
        m_commandLine->end(false);
    } else if (change == Change::Executed) {
        // The line is done; what m_command holds now is the macro's next line, not ours.
        m_commandLine->clear();
    }
    m_settingText = false;
    // This runs after every change, since any command may have switched the arm.
    afterCommand();
}

void CEmulatorView::onDeviceCommand(int id)
{
    using Change = velquist::CommandInterpreter::Change;
    // A device command that is not executed leaves a line in m_command, which is shown in the
    // command line for editing.
    const Change change = m_terminal->OnDeviceCommand(id);
    m_settingText = true;
    if (change == Change::Executed)
        m_commandLine->clear();
    else
        m_commandLine->setText(QtUi::FromCoreText(m_terminal->m_command));
    m_commandLine->end(false);
    m_settingText = false;
    // The status bar shows the command's prompt only when the id is found in the menu table.
    if (const auto* command = velquist::DeviceCommandMenu::Find(id))
        m_services.ui.SetStatusText(command->prompt);
    m_commandLine->setFocus();
    afterCommand();
}

void CEmulatorView::afterCommand()
{
    // ARM may have changed the arm.
    const int index = m_armList->findData(m_terminal->m_arm);
    // If the arm is not in the list, the selector is left as it is.
    if (index >= 0)
        m_armList->setCurrentIndex(index);
}

void CEmulatorView::LineAdded(const std::string&)
{
    // One time stamp is kept per added line, in order; the text itself is re-read from the
    // interpreter's transcript.
    m_lineTimes.append(QDateTime::currentDateTime());
    refreshTranscript();
}

void CEmulatorView::TranscriptCleared()
{
    m_lineTimes.clear();
    refreshTranscript();
}

void CEmulatorView::refreshTranscript()
{
    // The whole transcript is rebuilt each time. CRLF becomes LF, and one trailing newline is
    // dropped so no empty last line appears.
    QString text = QtUi::FromCoreText(m_terminal->m_transcript);
    text.replace("\r\n", "\n");
    if (text.endsWith('\n'))
        text.chop(1);
    if (m_timeStamps) {
        QStringList lines = text.split('\n');
        // The oldest lines may have gone: stamps pair with lines from the end.
        while (m_lineTimes.size() > lines.size())
            m_lineTimes.removeFirst();
        const qsizetype offset = lines.size() - m_lineTimes.size();
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i] = (i >= offset ? m_lineTimes[i - offset].toString("HH:mm:ss") : QString(8, ' ')) + "  " + lines[i];
        text = lines.join('\n');
    }
    m_transcriptEdit->setPlainText(text);
    // The transcript scrolls to the newest line.
    m_transcriptEdit->moveCursor(QTextCursor::End);
}

void CEmulatorView::SetTimeStamps(bool on)
{
    m_timeStamps = on;
    // Checking the action emits toggled, which calls back here and saves the setting; the state
    // check stops this once the two agree.
    if (auto* action = findChild<QAction*>("TimeStamps"); action && action->isChecked() != on)
        action->setChecked(on);
    refreshTranscript();
}

void CEmulatorView::remember(const QString& line)
{
    // Every Enter resets recall to the empty line below the newest entry, even when nothing is
    // stored.
    m_recall = -1;
    if (line.trimmed().isEmpty())
        return;
    // A repeated line moves to the front; for example, history A,B,C with B entered becomes B,A,C.
    m_history.removeAll(line);
    m_history.prepend(line);
    while (m_history.size() > kHistoryLength)
        m_history.removeLast();
    // All kHistoryLength keys are rewritten, with empty strings past the end, so the loader's stop
    // at the first empty key matches the list.
    for (int i = 0; i < kHistoryLength; ++i)
        keys::Set(m_services.settings, keys::kTerminalHistory, i + 1,
                  i < m_history.size() ? toCore(m_history[i]) : std::string());
}

void CEmulatorView::recall(int step)
{
    if (m_history.isEmpty())
        return;
    // Up adds 1 (older) and Down subtracts 1, where -1 is the empty line. For example, with 3
    // entries, Up from -1 gives 0, then 1, then 2, and it stays at 2.
    m_recall = std::clamp(m_recall + step, -1, int(m_history.size()) - 1);
    const QString line = m_recall < 0 ? QString() : m_history[m_recall];
    // Through the command line's rules, as if typed, so the upper-casing holds.
    m_commandLine->setText(line);
    onCommandEdited(line);
    m_commandLine->end(false);
}

bool CEmulatorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_commandLine && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            recall(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed, so the line edit does not also act on the arrow.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CEmulatorView::SaveTranscript()
{
    auto file = m_services.ui.ChooseSaveFile("Save Transcript", "TRANSCRIPT.TXT", "Text Files (*.txt)");
    if (!file)
        return;
    // What the view shows is saved, time stamps included, with a final newline, as UTF-8.
    const QString text = m_transcriptEdit->toPlainText() + "\n";
    const QByteArray bytes = text.toUtf8();
    std::string error;
    // If the write fails, a message box reports the file and the error text.
    if (!velquist::FileIo::WriteAtomically(
            *file, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())),
            &error))
        m_services.ui.MessageBox("Unable to save " + file->string() + ": " + error, velquist::MsgButtons::Ok,
                                 velquist::MsgIcon::Error);
}

void CEmulatorView::ShowFind()
{
    // The dialog is created once and kept; later calls only bring it forward.
    if (!m_findDialog) {
        m_findDialog = new CFindDialog(this);
        connect(m_findDialog, &CFindDialog::findRequest, this, &CEmulatorView::find);
    }
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

void CEmulatorView::find(int request, CFindDialog* dialog)
{
    // The dialog's Created notice needs no search.
    if (request == CFindDialog::Created)
        return;
    const QString text = m_transcriptEdit->toPlainText();
    QTextCursor cursor = m_transcriptEdit->textCursor();
    const bool fromStart = request == CFindDialog::FindFromStart;
    // A forward search starts at the end of the current selection, so a repeat finds the next
    // match. A backward search starts one character before the selection's start.
    const qsizetype start = fromStart ? 0 : cursor.selectionEnd();
    // Ignoring case compares the upper-cased transcript with the dialog's upper-cased search text.
    const QString haystack = dialog->IgnoreCase() ? text.toUpper() : text;
    const QString needle = dialog->IgnoreCase() ? dialog->UpperSearchText() : dialog->SearchText();
    const qsizetype at = dialog->Forward() || fromStart ? haystack.indexOf(needle, start)
                                                        : haystack.lastIndexOf(needle, cursor.selectionStart() - 1);
    // Empty search text counts as not found.
    if (needle.isEmpty() || at < 0) {
        m_services.ui.MessageBox("Text not found: " + toCore(dialog->SearchText()), velquist::MsgButtons::Ok,
                                 velquist::MsgIcon::Information, "Search for Text");
        return;
    }
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + needle.size()), QTextCursor::KeepAnchor);
    m_transcriptEdit->setTextCursor(cursor);
}

// Each call returns a new progress window with no parent, owned by the caller.
std::unique_ptr<velquist::Progress> CEmulatorView::CreateProgress() { return std::make_unique<CProgressWnd>(); }

void CEmulatorView::PostNextLine()
{
    // This is deferred to the event loop, so the next macro line runs after the current call
    // returns rather than nested inside it.
    QTimer::singleShot(0, this, [this] {
        m_terminal->ExecuteCommand();
        afterCommand();
    });
}

void CEmulatorView::CloseEmulator()
{
    // This is deferred so the window is not destroyed inside the interpreter's call. It closes the
    // sub-window frame when there is one.
    QTimer::singleShot(0, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });
}

void CEmulatorView::Prompt(std::string_view text)
{
    m_services.ui.MessageBox(text, velquist::MsgButtons::Ok, velquist::MsgIcon::Information);
}

void CEmulatorView::closeEvent(QCloseEvent* event)
{
    // The interpreter is closed first, however the window comes to be closed.
    m_terminal->Close();
    QWidget::closeEvent(event);
}
