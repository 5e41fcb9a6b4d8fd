/*
 * Shows each built-in literal beside its translation, one row per literal, and carries the
 * translation document's edit, search, transfer, options and print commands. The rows are built
 * once, from the default literal table and the document's byte texts decoded in its character set;
 * after that, document notifications retitle the view or refill the translations. Editing,
 * choosing a transfer target, checking for a target and saving after an upgrade go through hooks
 * set in the constructor. So that a caller can replace them first, the first build waits for a
 * zero-delay timer. The last found row is kept at file scope, shared by every view, for Find Next.
 */
#include "translations/CTransView.h"

#include "app/PrintDialogs.h"
#include "app/AppServices.h"
#include "app/CFindDialog.h"
#include "app/CMainFrame.h"
#include "app/CProgressWnd.h"
#include "app/DisplayFonts.h"
#include "text/CharacterSet.h"
#include "text/Format.h"
#include "transfer/TargetChooser.h"
#include "transfer/TranslationTransfer.h"
#include "translations/CTextEditDlg.h"
#include "translations/CTransOptions.h"
#include "translations/CTranslation.h"
#include "translations/DefaultLiterals.h"
#include "ui/Ui.h"

#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include <algorithm>

using velquist::CTranslation;
using velquist::DefaultLiterals;

namespace {

// The list has one row per default literal, however many texts the file holds.
constexpr int kRows = int(DefaultLiterals::kLiterals);
// A printed row: two columns of 38 characters, three blanks between.
constexpr int kPrintColumn = 38;
constexpr int kPrintGap = 3;
// File scope, so Find Next continues from the row found by whichever view searched last.
int g_lastFound = 0;

QString toQ(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

int CTransView::LastFoundRow() { return g_lastFound; }
void CTransView::SetLastFoundRow(int row) { g_lastFound = row; }

CTransView::CTransView(CTranslation& doc, AppServices& services, QWidget* parent)
    : QTreeWidget(parent), m_doc(doc), m_services(services)
{
    setWindowTitle(toQ(doc.Title()));
    setColumnCount(2);
    setHeaderLabels({"Original", "Translation"});
    header()->setSectionsClickable(false); // no sorting by header
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Room for both columns plus a 40-pixel margin.
    resize(2 * kColumnWidth + 40, 420);

    // The default hook opens the edit dialog; Cancel returns the current bytes, which EditRow
    // treats as no edit.
    editText = [this](const std::string& original, const std::string& current) {
        CTextEditDlg dlg(original, current, m_doc.CharacterSet(), this);
        return dlg.exec() == QDialog::Accepted ? dlg.Text() : current;
    };
    // Uses the main window's chooser when there is one, and otherwise one built from the services
    // with an empty first argument.
    transferChooser = [this] {
        if (CMainFrame* frame = CMainFrame::Instance())
            return frame->TransferChooser();
        return velquist::TargetChooser({}, m_services.ports, m_services.ui);
    };
    // Read and Dump are offered only while the main window has at least one configuration document
    // open.
    hasTransferTarget = [] {
        CMainFrame* frame = CMainFrame::Instance();
        return frame && !frame->ConfigurationDocuments().empty();
    };
    // The save is queued with zero delay, so it runs after the current call chain has returned.
    postSave = [] {
        if (CMainFrame* frame = CMainFrame::Instance())
            QTimer::singleShot(0, frame, &CMainFrame::OnFileSave);
    };

    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { EditRow(indexOfTopLevelItem(item)); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { CommandStatesChanged(); });
    // The token is kept so the destructor can unregister; otherwise the document would call into a
    // destroyed view.
    m_observer = m_doc.AddObserver([this](int hint) { OnUpdate(hint); });
    // Built once the constructor's caller has had the chance to replace the hooks.
    QTimer::singleShot(0, this, [this] {
        if (!m_built)
            OnInitialUpdate();
    });
}

CTransView::~CTransView() { m_doc.RemoveObserver(m_observer); }

QString CTransView::decoded(const std::string& bytes) const
{
    return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(m_doc.CharacterSet(), bytes));
}

// --- The list ---------------------------------------------------------------------------------

void CTransView::applyFont()
{
    m_font = DisplayFonts::Font(m_doc.CharacterSet());
    setFont(m_font);
    setAllColumnsShowFocus(true); // full-row selection again with the new font
}

void CTransView::OnInitialUpdate()
{
    velquist::WaitCursor wait(m_services.ui);
    // Marked as built before filling, so the constructor's timer and later updates do not build a
    // second time.
    m_built = true;
    applyFont();
    setColumnWidth(0, kColumnWidth);
    setColumnWidth(1, kColumnWidth);
    // Painting is held off and the rows are added in one call, so the list is laid out once rather
    // than once per row.
    setUpdatesEnabled(false);
    clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, toQ(DefaultLiterals::Text(std::size_t(i))));
        item->setText(1, decoded(m_doc.Text(std::size_t(i))));
        items << item;
    }
    addTopLevelItems(items);
    setUpdatesEnabled(true);
    // A document flagged as upgraded has its file moved to a backup and is marked modified, so
    // that saving writes the file again.
    if (m_doc.Upgraded())
        backUpUpgradedFile();
    CommandStatesChanged();
}

void CTransView::backUpUpgradedFile()
{
    // The flag is cleared first, so a later rebuild does not back the file up again.
    m_doc.ClearUpgraded();
    m_doc.SetModifiedFlag(true);
    // With no path, or a failed move, only the failure message appears; the document stays
    // modified but is not saved.
    if (m_doc.PathName().empty() || !CTranslation::MoveToBackup(m_doc.PathName())) {
        m_services.ui.MessageBox(CTranslation::kBackupFailedText);
        return;
    }
    m_services.ui.MessageBox(velquist::Format(CTranslation::kBackedUpText, CTranslation::kBackupExtension));
    if (postSave)
        postSave();
}

void CTransView::fillTranslations()
{
    // Only column 1 changes; used after a reset or a change of character set, when the bytes or
    // their decoding differ.
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setText(1, decoded(m_doc.Text(std::size_t(i))));
}

void CTransView::OnUpdate(int hint)
{
    // Closing and modified-flag notices change nothing the list shows.
    if (hint == velquist::CDocument::kHintClosing || hint == velquist::CDocument::kHintModified)
        return;
    if (hint == velquist::CDocument::kHintPathName) {
        setWindowTitle(toQ(m_doc.Title()));
        return;
    }
    // Any other hint builds the list if the timer has not yet done so; once the list is built,
    // only the reset hint refills the translations.
    if (!m_built)
        OnInitialUpdate();
    else if (hint == CTranslation::kHintReset)
        fillTranslations();
}

void CTransView::selectRow(int row)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    scrollToItem(item);
    setCurrentItem(item);
    item->setSelected(true);
}

// --- Editing ---------------------------------------------------------------------------------------

void CTransView::EditRow(int row)
{
    if (row < 0 || row >= topLevelItemCount())
        return;
    const std::string& current = m_doc.Text(std::size_t(row));
    // The hook receives the built-in text and the current bytes and returns the bytes to keep;
    // equal bytes mean Cancel or no change, and the document stays unmodified.
    const std::string text = editText(std::string(DefaultLiterals::Text(std::size_t(row))), current);
    if (text == current)
        return;
    // A file of unknown revision may hold fewer texts than the list shows.
    if (m_doc.Texts().size() <= std::size_t(row))
        m_doc.Texts().resize(CTranslation::kTextCount);
    m_doc.Texts()[std::size_t(row)] = text;
    // Only the edited row is redrawn, from the bytes just stored.
    topLevelItem(row)->setText(1, decoded(text));
    m_doc.SetModifiedFlag(true);
}

void CTransView::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter open the editor for the current row and are not passed to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QTreeWidgetItem* item = currentItem())
            EditRow(indexOfTopLevelItem(item));
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// --- Search ------------------------------------------------------------------------------------------

void CTransView::OnFind()
{
    if (!m_find) {
        m_find = new CFindDialog(this);
        connect(m_find, &CFindDialog::findRequest, this, &CTransView::OnFindRequest);
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void CTransView::OnFindRequest(int request, CFindDialog* dialog)
{
    // Opening the dialog is not a search.
    if (request == CFindDialog::Created)
        return;
    // The hidden reset: the whole word, in any case. (Any part of it would also reset on a
    // search for a single common letter, and throw the translations away unasked.)
    if (dialog->UpperSearchText() == kResetWord) {
        m_doc.ResetToDefaults();
        return;
    }
    const bool forward = dialog->Forward();
    const int step = forward ? 1 : -1;
    // Find starts at the first row going forward and at the last going back; with 300 literals, a
    // backward search starts at row 299.
    int start = forward ? 0 : kRows - 1;
    if (request == CFindDialog::FindFromCursor) {
        if (QTreeWidgetItem* item = currentItem())
            start = indexOfTopLevelItem(item);
    } else if (request == CFindDialog::FindNext) {
        // Find Next starts one past the last hit in the chosen direction; after a hit at row 0
        // going back it starts at -1, the loop does not run, and the not-found message appears.
        start = g_lastFound + step;
    }
    const QString text = dialog->SearchText();
    const bool ignoreCase = dialog->IgnoreCase();
    // Rows are walked without wrapping, so a search stops at either end.
    for (int row = start; row >= 0 && row < topLevelItemCount(); row += step) {
        const QTreeWidgetItem* item = topLevelItem(row);
        // A hit in either the original or the translation selects the row.
        if (CFindDialog::FindText(item->text(0), text, ignoreCase) ||
            CFindDialog::FindText(item->text(1), text, ignoreCase)) {
            selectRow(row);
            g_lastFound = row;
            return;
        }
    }
    m_services.ui.MessageBox(kNotFoundText);
}

// --- Transfers and options ------------------------------------------------------------------------------

void CTransView::OnDumpTranslation()
{
    velquist::WaitCursor wait(m_services.ui);
    velquist::TargetChooser chooser = transferChooser();
    CProgressWnd progress(window());
    progress.Hide();
    const auto outcome = velquist::TranslationTransfer(chooser, m_services.ui).DumpToDevice(m_doc, progress);
    // Hidden again once the transfer returns, before the completion message appears.
    progress.Hide();
    // Only a complete transfer is announced; other outcomes end silently here.
    if (outcome == velquist::TransferOutcome::Complete)
        m_services.ui.MessageBox(kDownloadedText);
}

void CTransView::OnReadTranslation()
{
    // The translation read arrives in a new document, shown only when the read succeeded.
    CMainFrame* frame = CMainFrame::Instance();
    // The template is looked up by a path of the translation kind; without a main window or such a
    // template, nothing happens.
    const DocumentTemplate* row = frame ? frame->templates().ForPath("read.LGX") : nullptr;
    if (!row)
        return;
    // The previously active window is kept so it can be brought back if the read fails.
    QMdiSubWindow* origin = frame->mdiArea()->currentSubWindow();
    auto* doc = static_cast<CTranslation*>(frame->NewDocument(*row));
    // The new document's window is taken to be the current subwindow, and its view is found there.
    QMdiSubWindow* window = doc ? frame->mdiArea()->currentSubWindow() : nullptr;
    auto* view = window ? qobject_cast<CTransView*>(window->widget()) : nullptr;
    if (!view)
        return;
    // Hidden during the read, so the empty list is not shown meanwhile.
    window->hide();
    velquist::TargetChooser chooser = transferChooser();
    velquist::TransferOutcome outcome;
    {
        // The wait cursor and progress window end with this block, before any window is closed or
        // shown.
        velquist::WaitCursor wait(m_services.ui);
        CProgressWnd progress(frame);
        progress.Hide();
        outcome = velquist::TranslationTransfer(chooser, m_services.ui).ReadFromDevice(*doc, progress);
    }
    if (outcome != velquist::TransferOutcome::Complete) {
        doc->SetModifiedFlag(false); // nothing worth keeping: close without asking
        window->close();
        if (origin)
            frame->mdiArea()->setActiveSubWindow(origin);
        return;
    }
    view->m_built = false;
    // Rebuilt from the texts just read, replacing anything built from the empty document.
    view->OnInitialUpdate();
    window->show();
    frame->mdiArea()->setActiveSubWindow(window);
    doc->SetModifiedFlag(true); // it has no file yet
}

void CTransView::OnOptions()
{
    CTransOptions dlg(m_doc.Name(), m_doc.CharacterSet(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_doc.SetName(dlg.Name());
    // The name is stored every time, already encoded in the chosen set; only a change of set
    // reloads the font and decodes the texts again.
    if (dlg.CharacterSetIndex() != m_doc.CharacterSet()) {
        m_doc.SetCharacterSet(dlg.CharacterSetIndex());
        applyFont();
        fillTranslations(); // the same bytes read in the new code page
    }
    m_doc.SetModifiedFlag(true);
}

// --- Printing -------------------------------------------------------------------------------------------

QString CTransView::PrintHeading() const
{
    // The C locale keeps month names in English whatever the system locale.
    const QString when = QLocale::c().toString(QDateTime::currentDateTime(), "MMMM dd, yyyy HH:mm");
    return QString("%1 - %2").arg(QString::fromStdString(m_doc.PathName().string()), when);
}

QStringList CTransView::PrintRows() const
{
    QStringList rows;
    for (int i = 0; i < kRows; ++i) {
        const QString original = toQ(DefaultLiterals::Text(std::size_t(i)));
        const QString translation = decoded(m_doc.Text(std::size_t(i)));
        // Each side is padded or cut to 38 characters with three blanks between, so each row is 79
        // characters, and Render splits it again at those positions.
        rows << original.leftJustified(kPrintColumn, ' ', true) + QString(kPrintGap, ' ') +
                    translation.leftJustified(kPrintColumn, ' ', true);
    }
    return rows;
}

bool CTransView::Render(QPagedPaintDevice& device, const QFont& font, const QString& heading, const QStringList& rows)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setFont(font);
    // Metrics are taken for the device, so sizes match its resolution rather than the screen's.
    const QFontMetrics metrics(painter.font(), &device);
    // The height of a line of text in the printer font (the cell of "M", not its ink).
    const int lineHeight = metrics.height();
    // Each row is "%-38.38s   %-38.38s"; the second column starts where the widest first one
    // and its three blanks end, so the columns stand straight also in a proportional font.
    int second = 0;
    for (const QString& row : rows)
        second = std::max(second, metrics.horizontalAdvance(row.left(kPrintColumn + kPrintGap)));
    painter.drawText(0, metrics.ascent(), heading);
    // Rows begin four lines down, below the heading line and a gap.
    int y = 4 * lineHeight;
    for (QString row : rows) {
        row.replace('\n', ' '); // a two-line literal prints on one line
        painter.drawText(0, y + metrics.ascent(), row.left(kPrintColumn));
        // The second column is drawn from character 41 on, at the common x rather than after this
        // row's own first column.
        painter.drawText(second, y + metrics.ascent(), row.mid(kPrintColumn + kPrintGap));
        y += lineHeight;
        if (y > 55 * lineHeight) {
            device.newPage();
            y = 0;
        }
    }
    return painter.end();
}

// The flag is ignored; this renders exactly as the menu commands do.
bool CTransView::PrintTo(QPrinter& printer, bool) { return Render(printer, m_font, PrintHeading(), PrintRows()); }

void CTransView::OnFilePrint()
{
    PrintDialogs::Print(this, toQ(m_doc.Title()), {}, [this](QPagedPaintDevice& device) {
        return Render(device, m_font, PrintHeading(), PrintRows());
    });
}

void CTransView::OnFilePrintPreview()
{
    PrintDialogs::Preview(
        this, [this](QPagedPaintDevice& device) { return Render(device, m_font, PrintHeading(), PrintRows()); });
}

// --- Commands of the main window ------------------------------------------------------------------------

bool CTransView::CanRun(Command command) const
{
    switch (command) {
    case Command::TranslationFind:
    case Command::TranslationOptions:
    case Command::FilePrint:
    case Command::FilePrintPreview: return true;
    case Command::TranslationRead:
    // Read and Dump are enabled only when the hook is set and reports a target.
    case Command::TranslationDump: return hasTransferTarget && hasTransferTarget();
    default: return false;
    }
}

void CTransView::Run(Command command)
{
    // A command not allowed at this moment is ignored, so a stale menu entry does nothing.
    if (!CanRun(command))
        return;
    switch (command) {
    case Command::TranslationFind: OnFind(); break;
    case Command::TranslationRead: OnReadTranslation(); break;
    case Command::TranslationDump: OnDumpTranslation(); break;
    case Command::TranslationOptions: OnOptions(); break;
    case Command::FilePrint: OnFilePrint(); break;
    case Command::FilePrintPreview: OnFilePrintPreview(); break;
    default: break;
    }
    // Command states are refreshed afterwards, since a read, an options change or a reset may
    // change them.
    CommandStatesChanged();
}
