/*
 * Shows one database document as a table and carries out the database commands on it. The
 * constructor sets up the table, installs default versions of the replaceable hooks (record
 * editor, transfer chooser, target check, CSV picker), registers a document observer and builds
 * the list once. Edits, deletions and imports all end in changed(), which marks the document
 * modified and broadcasts hint 0, so every view of that document rebuilds from the records instead
 * of patching rows. Row index equals record index, with one empty row after the last record for
 * adding. Run gates each command through CanRun, and printing and preview share Render.
 */
#include "database/CDatabaseView.h"

#include "app/AppServices.h"
#include "app/CFindDialog.h"
#include "app/CMainFrame.h"
#include "app/CProgressWnd.h"
#include "app/DisplayFonts.h"
#include "app/PrintDialogs.h"
#include "app/PrintRun.h"
#include "database/CDatabase.h"
#include "database/CDatabaseEditDlg.h"
#include "database/DatabaseCsvImport.h"
#include "database/DatabaseListing.h"
#include "document/DocumentKinds.h"
#include "platform/FileIo.h"
#include "text/CharacterSet.h"
#include "transfer/DatabaseTransfer.h"
#include "transfer/TargetChooser.h"
#include "ui/Ui.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>

using velquist::CDatabase;

namespace {

// The database's texts are in the controller's default character set.
constexpr int kCharacterSet = 0;
// Lines on a printed page.
constexpr int kPageLines = 55;

// File scope, so one value serves every database window: Find Next in one window continues from
// the row found in any other.
int g_lastFound = 0;

QString fromController(const std::string& bytes)
{
    return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(kCharacterSet, bytes));
}

} // namespace

CDatabaseView::CDatabaseView(CDatabase& doc, AppServices& services, QWidget* parent)
    : QTableWidget(parent), m_doc(doc), m_services(services)
{
    setWindowTitle(QString::fromStdString(doc.Title()));
    setColumnCount(int(velquist::DatabaseListing::kColumns));
    QStringList headers;
    for (const char* h : velquist::DatabaseListing::kHeaders)
        headers << h;
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Headers cannot be clicked, so the rows keep the document's order and row index keeps
    // matching record index.
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->hide();
    setFont(DisplayFonts::Font(kCharacterSet));
    // Row height is the font height plus 6 pixels of padding.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    // With single selection SelectedRow only ever has one range to read.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are read-only; records change only through the edit dialog, Delete or import.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resize(860, 420);

    // The table's display font doubles as the dialog's key font.
    editRecord = [this](const std::string& record) -> std::optional<std::string> {
        CDatabaseEditDlg dlg(record, m_services.ui, font(), this);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Record();
    };
    // Without a main window the transfer chooser gets an empty target list.
    transferChooser = [this] {
        if (CMainFrame* frame = CMainFrame::Instance())
            return frame->TransferChooser();
        return velquist::TargetChooser({}, m_services.ports, m_services.ui);
    };
    // Transfers need a main window with at least one configuration document open.
    hasTransferTarget = [] {
        CMainFrame* frame = CMainFrame::Instance();
        return frame && !frame->ConfigurationDocuments().empty();
    };
    chooseCsvFile = [this] {
        return QFileDialog::getOpenFileName(this, "Import Cards", QString(), "CSV Files (*.csv);;All Files (*)");
    };

    // Double-clicking first selects the row, so OnEdit's SelectedRow sees the clicked row, the
    // empty row included.
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] { OnEdit(); });
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] { CommandStatesChanged(); });
    new QShortcut(QKeySequence::Find, this, this, &CDatabaseView::OnFind, Qt::WidgetWithChildrenShortcut);
    // The returned token lets the destructor unregister; only hint 0 rebuilds the list.
    m_observer = m_doc.AddObserver([this](int hint) {
        if (hint == 0)
            BuildList();
    });
    BuildList();
}

CDatabaseView::~CDatabaseView() { m_doc.RemoveObserver(m_observer); }

// --- The list ---------------------------------------------------------------------------------

void CDatabaseView::BuildList()
{
    // The wait cursor lasts until the rebuild returns.
    velquist::WaitCursor wait(m_services.ui);
    // Repainting stays off while every cell is recreated, then comes back once at the end.
    setUpdatesEnabled(false);
    clearContents();
    const auto& records = m_doc.Records();
    // One row more than the records, for the empty adding row.
    setRowCount(int(records.size()) + 1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto cells = velquist::DatabaseListing::Cells(records[i]);
        for (std::size_t c = 0; c < cells.size(); ++c)
            setItem(int(i), int(c), new QTableWidgetItem(fromController(cells[c])));
    }
    // The empty row, for adding a record.
    for (int c = 0; c < columnCount(); ++c)
        setItem(int(records.size()), c, new QTableWidgetItem);
    setColumnWidths();
    // After every rebuild the empty row is selected, so an edit or delete always ends with the
    // selection there.
    SelectRow(int(records.size()));
    setUpdatesEnabled(true);
    CommandStatesChanged();
}

void CDatabaseView::setColumnWidths()
{
    // Shares of the client width; the last column takes the rest, or what its header and
    // contents need when that is more.
    const int w = viewport()->width();
    // With a viewport 800 pixels wide: 80, 50, 50, 200 and 200, so 580 used and the last column
    // gets 220 unless its contents or header ask for more.
    const int widths[] = {w / 10, w / 16, w / 16, w / 4, w / 4};
    int used = 0;
    for (int c = 0; c < 5; ++c) {
        setColumnWidth(c, widths[c]);
        used += widths[c];
    }
    setColumnWidth(5, std::max(w - used, sizeHintForColumn(5)));
    setColumnWidth(5, std::max(columnWidth(5), horizontalHeader()->sectionSizeHint(5)));
    // A horizontal scroll bar appears only when the last column's extra width pushes the total
    // past the viewport.
    setHorizontalScrollBarPolicy(used + columnWidth(5) > w ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CDatabaseView::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // Widths are shares of the viewport, so they are recomputed on every resize.
    setColumnWidths();
}

int CDatabaseView::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // Returns -1 when nothing is selected; single selection means the first range is the only one.
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void CDatabaseView::SelectRow(int row)
{
    // Any out-of-range row, -1 included, clears the selection instead of selecting.
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    setCurrentCell(row, 0);
    selectRow(row);
    scrollToItem(item(row, 0));
}

void CDatabaseView::changed()
{
    // Every change goes through here so all views of the document rebuild via the observer.
    m_doc.SetModifiedFlag(true);
    m_doc.UpdateAllViews(0);
}

// --- Records ----------------------------------------------------------------------------------

void CDatabaseView::OnEdit()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const auto& records = m_doc.Records();
    // The empty row has index records.size(), which means a new record; the dialog then starts
    // from an empty string.
    const bool adding = std::size_t(row) >= records.size();
    const std::optional<std::string> record = editRecord(adding ? std::string() : records[std::size_t(row)]);
    if (!record)
        return;
    if (adding)
        m_doc.InsertSorted(*record);
    else
        m_doc.Replace(std::size_t(row), *record);
    changed();
}

void CDatabaseView::OnClear()
{
    const int row = SelectedRow();
    if (row < 0 || std::size_t(row) >= m_doc.Records().size()) {
        m_services.ui.Beep(); // the empty row holds no record
        return;
    }
    m_doc.RemoveAt(std::size_t(row));
    changed();
}

void CDatabaseView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Delete: OnClear(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: OnEdit(); break;
    // Unhandled keys go to the table and return early; only Delete and Enter refresh the command
    // states.
    default: QTableWidget::keyPressEvent(event); return;
    }
    CommandStatesChanged();
}

// --- Find -------------------------------------------------------------------------------------

int CDatabaseView::LastFound() { return g_lastFound; }

void CDatabaseView::OnFind()
{
    // The find dialog is created once and reused, so its request signal is connected only once.
    if (!m_find) {
        m_find = new CFindDialog(this);
        connect(m_find, &CFindDialog::findRequest, this, &CDatabaseView::onFindRequest);
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void CDatabaseView::onFindRequest(int request, CFindDialog* dialog)
{
    // The notice that the dialog was created asks for no search.
    if (request == CFindDialog::Created)
        return;
    const auto& records = m_doc.Records();
    const int count = int(records.size());
    const bool forward = dialog->Forward();
    const int step = forward ? 1 : -1;
    // A plain search covers every record from the first (forward) or the last (backward).
    int row = forward ? 0 : count - 1;
    // Searching backward from the empty row starts at the last record: with 10 records and row 10
    // current, the search begins at 9.
    if (request == CFindDialog::FindFromCursor && currentRow() >= 0)
        row = forward ? currentRow() : std::min(currentRow(), count - 1); // the empty row holds nothing
    else if (request == CFindDialog::FindNext)
        row = g_lastFound + step;
    const QString text = dialog->SearchText();
    // The search does not wrap: reaching either end shows the not-found message.
    for (; row >= 0 && row < count; row += step) {
        // Matches against the whole decoded record text, not the table cells.
        if (CFindDialog::FindText(fromController(records[std::size_t(row)]), text, dialog->IgnoreCase())) {
            SelectRow(row);
            g_lastFound = row;
            return;
        }
    }
    m_services.ui.MessageBox(kNotFoundText);
}

// --- Transfers and import ---------------------------------------------------------------------

void CDatabaseView::OnDumpAll()
{
    velquist::WaitCursor wait(m_services.ui);
    velquist::TargetChooser chooser = transferChooser();
    CProgressWnd progress(window());
    // The progress window starts hidden and is hidden again once the transfer returns, whatever
    // the outcome.
    progress.Hide();
    const auto outcome = velquist::DatabaseTransfer(chooser, m_services.ui).DumpToDevice(m_doc, progress);
    progress.Hide();
    // Only a complete transfer is announced; other outcomes show nothing here.
    if (outcome == velquist::TransferOutcome::Complete)
        m_services.ui.MessageBox(velquist::DatabaseTransfer::kDownloadedText);
}

void CDatabaseView::OnReadAll()
{
    // The database read arrives in a fresh document that is shown only when the read succeeds.
    CMainFrame* frame = CMainFrame::Instance();
    // The template found for a database file name yields the kind of document to create; without a
    // frame or such a template nothing happens.
    const DocumentTemplate* row = frame ? frame->templates().ForPath("cards.3DB") : nullptr;
    if (!row)
        return;
    std::unique_ptr<velquist::CDocument> fresh = row->create(m_services);
    // Stops if the template made something other than a CDatabase.
    auto* doc = dynamic_cast<CDatabase*>(fresh.get());
    if (!doc)
        return;
    velquist::TargetChooser chooser = transferChooser();
    velquist::TransferOutcome outcome;
    {
        CProgressWnd progress(frame);
        progress.Hide();
        outcome = velquist::DatabaseTransfer(chooser, m_services.ui).ReadFromDevice(*doc, progress);
    }
    if (outcome != velquist::TransferOutcome::Complete)
        return; // the fresh document goes without ever being shown
    // Only a complete read hands the document to the frame; it is then refreshed in its views and
    // marked modified.
    frame->AddNewDocument(*row, std::move(fresh));
    doc->UpdateAllViews(0);
    doc->SetModifiedFlag(true); // it has no file yet
}

void CDatabaseView::OnImportCsv()
{
    const QString path = chooseCsvFile();
    if (path.isEmpty())
        return;
    const auto data = velquist::FileIo::ReadAll(path.toStdString());
    // Files that cannot be read or exceed 16 MiB (16 << 20, or 16,777,216 bytes) get the same
    // message.
    if (!data || data->size() > (16u << 20)) {
        m_services.ui.MessageBox("The file could not be read: " + path.toStdString());
        return;
    }
    const velquist::DatabaseCsvImport::Result result = velquist::DatabaseCsvImport::Import(
        std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), m_doc);
    // A failed import reports its error, and nothing is marked changed.
    if (!result.ok()) {
        m_services.ui.MessageBox("No cards were imported from " + path.toStdString() + ": " + result.error + ".");
        return;
    }
    // Only an import that added cards marks the document changed, so all-refused rows leave it
    // clean.
    if (result.imported > 0)
        changed();
    // With 3 imported and 2 refused the report reads "3 cards imported.", then "2 rows were
    // refused:", then one line per refused row.
    std::string report = std::to_string(result.imported) + " cards imported.";
    if (!result.refused.empty()) {
        report += "\n" + std::to_string(result.refused.size()) + " rows were refused:";
        for (const std::string& line : result.refused)
            report += "\n" + line;
    }
    m_services.ui.MessageBox(report);
}

// --- Printing ---------------------------------------------------------------------------------

QString CDatabaseView::PrintHeading() const
{
    // The C locale keeps month names in English whatever the system locale; the trailing space is
    // part of the format.
    const QString when = QLocale::c().toString(QDateTime::currentDateTime(), "MMMM dd, yyyy HH:mm ");
    const QString path = m_doc.PathName().empty() ? QString::fromStdString(m_doc.Title())
                                                  : QString::fromStdString(m_doc.PathName().string());
    return QString("%1 - %2").arg(path, when);
}

bool CDatabaseView::Render(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QFontMetrics metrics(painter.font(), &device);
    const int lineHeight = metrics.height(); // the height of "M" in the device's font
    // The width of "M" is the unit for the field columns.
    const int m = metrics.horizontalAdvance('M');
    painter.drawText(0, metrics.ascent(), PrintHeading());
    // Records start four line heights down, below the heading.
    int y = 4 * lineHeight;
    int lines = 0;
    for (const std::string& record : m_doc.Records()) {
        // After 55 records a new page begins at the top; the heading is drawn on the first page
        // only.
        if (lines == kPageLines) {
            device.newPage();
            y = 0;
            lines = 0;
        }
        for (int field = 0; field < 4; ++field)
            painter.drawText(field * 14 * m, y + metrics.ascent(), fromController(CDatabase::GetField(record, field)));
        y += lineHeight;
        ++lines;
    }
    // Reports whether the painter closed without error.
    return painter.end();
}

// The selection flag is ignored; the whole database is always printed.
bool CDatabaseView::PrintTo(QPrinter& printer, bool) { return Render(printer); }

QString CDatabaseView::defaultPdfPath() const
{
    // An unsaved database gets no default PDF path.
    if (m_doc.PathName().empty())
        return {};
    return PrintRun::PdfPathFor(QString::fromStdString(m_doc.PathName().string()));
}

void CDatabaseView::OnFilePrint()
{
    // Printed to a file, the listing lies beside the database.
    PrintDialogs::Print(this, QString::fromStdString(m_doc.Title()), defaultPdfPath(),
                        [this](QPagedPaintDevice& device) { return Render(device); });
}

void CDatabaseView::OnFilePrintPreview()
{
    PrintDialogs::Preview(this, [this](QPagedPaintDevice& device) { return Render(device); });
}

// --- Commands of the main window ---------------------------------------------------------------

bool CDatabaseView::CanRun(Command command) const
{
    const int row = SelectedRow();
    switch (command) {
    case Command::FilePrint:
    case Command::FilePrintPreview:
    case Command::DatabaseFind:
    // These four are always available in a database window.
    case Command::DatabaseImportCsv: return true;
    // Delete needs a real record selected, not the empty row.
    case Command::DatabaseClear: return row >= 0 && std::size_t(row) < m_doc.Records().size();
    case Command::ReadAll:
    // Checks that the hook is set before calling it.
    case Command::DumpAll: return hasTransferTarget && hasTransferTarget();
    default: return false; // selections are the configuration's
    }
}

void CDatabaseView::Run(Command command)
{
    // A command issued while disabled does nothing.
    if (!CanRun(command))
        return;
    switch (command) {
    case Command::FilePrint: OnFilePrint(); break;
    case Command::FilePrintPreview: OnFilePrintPreview(); break;
    case Command::DatabaseFind: OnFind(); break;
    case Command::DatabaseImportCsv: OnImportCsv(); break;
    case Command::DatabaseClear: OnClear(); break;
    case Command::ReadAll: OnReadAll(); break;
    case Command::DumpAll: OnDumpAll(); break;
    default: break;
    }
    // Command states are refreshed after each command, since any may change the selection or the
    // records.
    CommandStatesChanged();
}
