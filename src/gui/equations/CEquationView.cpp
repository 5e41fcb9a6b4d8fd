/*
 * Shows each equation line of a CEquationDoc as one row of a one-column tree and keeps row i in
 * step with m_doc.Lines()[i]. Each edit changes both the vector and the item, then calls changed()
 * to mark the document modified and refresh the command states. Notices from the document rebuild
 * or patch the rows unless m_ownUpdate says the view caused them. Main-window commands go through
 * Run, which checks CanRun first. editLine, transferChooser and hasTransferTarget are replaceable
 * functions set up in the constructor.
 */
#include "equations/CEquationView.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/CProgressWnd.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "equations/CEquation.h"
#include "equations/CEquationDlg.h"
#include "equations/CEquationDoc.h"
#include "equations/CEquationOptionsDlg.h"
#include "equations/EquationImage.h"
#include "equations/EquationListing.h"
#include "equations/EquationParser.h"
#include "equations/EquationTables.h"
#include "equations/EquationText.h"
#include "transfer/EquationTransfer.h"
#include "transfer/TargetChooser.h"
#include "text/Format.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

using velquist::CEquation;
using velquist::CEquationDoc;

namespace {

QString toQ(const std::string& s) { return QString::fromStdString(s); }

} // namespace

CEquationView::CEquationView(CEquationDoc& doc, AppServices& services, QWidget* parent)
    : QTreeWidget(parent), m_doc(doc), m_services(services)
{
    setWindowTitle(toQ(doc.Title()));
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    setColumnWidth(0, kColumnWidth);
    QFont font("System");
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    setFont(font);
    resize(640, 400);

    // The dialog edits the caller's copy, which is overwritten only on OK; a cancel returns false
    // and leaves it untouched.
    editLine = [this](CEquation& line) {
        CEquationDlg dlg(line, m_doc, m_services, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        line = dlg.Line();
        return true;
    };
    // Without a main frame there is a chooser with an empty list.
    transferChooser = [this] {
        if (CMainFrame* frame = CMainFrame::Instance())
            return frame->TransferChooser();
        return velquist::TargetChooser({}, m_services.ports, m_services.ui);
    };
    // Transfers are offered only while at least one configuration document is open.
    hasTransferTarget = [] {
        CMainFrame* frame = CMainFrame::Instance();
        return frame && !frame->ConfigurationDocuments().empty();
    };

    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { CommandStatesChanged(); });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { CommandStatesChanged(); });
    // Notices the view caused itself are skipped, so its own edits do not rebuild the list.
    m_observer = m_doc.AddObserver([this](int hint) {
        if (!m_ownUpdate)
            OnUpdate(hint);
    });
    OnInitialUpdate();
}

// Removing the observer here stops the document from calling back into a destroyed view.
CEquationView::~CEquationView() { m_doc.RemoveObserver(m_observer); }

// --- The list ---------------------------------------------------------------------------------

QString CEquationView::rowText(const CEquation& line) const
{
    return toQ(velquist::EquationListing::ShowLine(line, m_doc));
}

void CEquationView::OnInitialUpdate()
{
    clear();
    for (const CEquation& line : m_doc.Lines()) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, rowText(line));
    }
    CommandStatesChanged();
}

void CEquationView::OnUpdate(int hint)
{
    // Hint 0 rebuilds the whole list.
    if (hint == 0) {
        OnInitialUpdate();
        return;
    }
    // Hint kHintLine + n names line n, so kHintLine + 3 refers to row 3. Hints below kHintLine or
    // past the last line are ignored.
    const int index = hint - kHintLine;
    if (hint < kHintLine || index >= int(m_doc.Lines().size()))
        return; // the document's own notices (modified, path, closing)
    const QString text = toQ(m_doc.Lines()[std::size_t(index)].text);
    // Equal counts mean the row already exists and only its text is replaced; otherwise the line
    // is taken to be new and is inserted at its index.
    if (topLevelItemCount() == int(m_doc.Lines().size())) {
        topLevelItem(index)->setText(0, text);
        return;
    }
    // A line the list does not have yet.
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    insertTopLevelItem(index, item);
}

int CEquationView::SelectedRow() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    // The result is -1 with nothing selected; single selection means at most one item is selected.
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.front());
}

void CEquationView::SelectRow(int row)
{
    QTreeWidgetItem* item = topLevelItem(row);
    // A row that does not exist, -1 included, clears the selection instead.
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

void CEquationView::changed()
{
    // The flag covers SetModifiedFlag so that the observer notice it raises skips OnUpdate.
    m_ownUpdate = true;
    m_doc.SetModifiedFlag(true);
    m_ownUpdate = false;
    CommandStatesChanged();
}

bool CEquationView::refuseAtLimit()
{
    // At kMaxLines the user is told and nothing is added; insert and paste both check this before
    // touching the list.
    if (m_doc.Lines().size() < CEquationDoc::kMaxLines)
        return false;
    m_services.ui.MessageBox(kMaxLinesText);
    return true;
}

void CEquationView::insertLine(const CEquation& line)
{
    // After the selected row; first when nothing is selected.
    const int row = SelectedRow() + 1;
    // With row 2 selected the line goes in at 3; with nothing selected, -1 + 1 puts it at 0.
    auto& lines = m_doc.Lines();
    lines.insert(lines.begin() + row, line);
    auto* item = new QTreeWidgetItem;
    // The document gets the line first so that rowText renders the stored copy.
    item->setText(0, rowText(lines[std::size_t(row)]));
    insertTopLevelItem(row, item);
    SelectRow(row);
    changed();
}

// --- Line commands ----------------------------------------------------------------------------

void CEquationView::OnInsertNew()
{
    if (refuseAtLimit())
        return;
    // TEMPBOOL1 = 0 until the person says otherwise.
    CEquation line;
    line.destination = velquist::EquationTables::kTempBool;
    line.destinationIndex = 1;
    line.kinds[0] = CEquation::IntegerConstant;
    line.values[0] = 0;
    // A cancelled dialog leaves nothing inserted.
    CEquation edited = line;
    if (!editLine(edited))
        return;
    insertLine(edited);
}

void CEquationView::OnEdit()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The document keeps the old line until the dialog is accepted.
    CEquation edited = m_doc.Lines()[std::size_t(row)];
    if (!editLine(edited))
        return;
    m_doc.Lines()[std::size_t(row)] = edited;
    // The row shows the line's own text here, while insertLine renders rows through rowText.
    topLevelItem(row)->setText(0, toQ(edited.text));
    changed();
}

void CEquationView::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The item and the vector entry are removed at the same row so that the two stay aligned.
    delete takeTopLevelItem(row);
    m_doc.Lines().erase(m_doc.Lines().begin() + row);
    changed();
}

void CEquationView::swapWithNext(int row)
{
    auto& lines = m_doc.Lines();
    // Only the texts swap; the items stay in place, so the callers move the selection themselves.
    // row + 1 must be a valid row.
    std::swap(lines[std::size_t(row)], lines[std::size_t(row) + 1]);
    QTreeWidgetItem* a = topLevelItem(row);
    QTreeWidgetItem* b = topLevelItem(row + 1);
    const QString text = a->text(0);
    a->setText(0, b->text(0));
    b->setText(0, text);
}

void CEquationView::OnMoveUp()
{
    const int row = SelectedRow();
    // The first row, or no selection, cannot move up.
    if (row <= 0)
        return;
    swapWithNext(row - 1);
    SelectRow(row - 1);
    changed();
}

void CEquationView::OnMoveDown()
{
    const int row = SelectedRow();
    // The last row cannot move down.
    if (row < 0 || row + 1 >= topLevelItemCount())
        return;
    swapWithNext(row);
    SelectRow(row + 1);
    changed();
}

void CEquationView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Insert: OnInsertNew(); break;
    case Qt::Key_Delete: OnDelete(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: OnEdit(); break;
    // Other keys go to the tree and return before the command states are refreshed.
    default: QTreeWidget::keyPressEvent(event); return;
    }
    CommandStatesChanged();
}

// --- Clipboard --------------------------------------------------------------------------------

// The line's file form and its text; read back without the file's revision rules.
QMimeData* CEquationView::MimeFor(const CEquation& line)
{
    // The bytes are the line's stored form followed by its text, and LineFrom reads them back in
    // the same order.
    velquist::ArchiveWriter ar;
    line.Store(ar);
    ar.writeString(line.text);
    auto* data = new QMimeData;
    const auto& bytes = ar.data();
    data->setData(kClipboardFormat, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    // Plain text goes with it, so other programs can paste the line's text.
    data->setText(toQ(line.text));
    return data;
}

std::optional<CEquation> CEquationView::LineFrom(const QMimeData* data)
{
    if (!data || !data->hasFormat(kClipboardFormat))
        return std::nullopt;
    const QByteArray bytes = data->data(kClipboardFormat);
    try {
        velquist::ArchiveReader ar(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
        CEquation line;
        line.Load(ar, false);
        line.text = ar.readString();
        return line;
    } catch (const velquist::ArchiveError&) {
        return std::nullopt; // another program's data under our name
    }
}

bool CEquationView::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Only the format is checked; data that then fails to load makes paste do nothing.
    return data && data->hasFormat(kClipboardFormat);
}

void CEquationView::OnEditCopy()
{
    const int row = SelectedRow();
    if (row >= 0)
        QApplication::clipboard()->setMimeData(MimeFor(m_doc.Lines()[std::size_t(row)]));
}

void CEquationView::OnEditCut()
{
    if (SelectedRow() < 0)
        return;
    // The copy must come first, because OnDelete erases the line.
    OnEditCopy();
    OnDelete();
}

void CEquationView::OnEditPaste()
{
    // The limit is checked before the clipboard is read.
    if (refuseAtLimit())
        return;
    std::optional<CEquation> line = LineFrom(QApplication::clipboard()->mimeData());
    if (!line)
        return;
    std::string text;
    if (!line->IsComment())
        velquist::EquationParser::ValidateLine(*line, velquist::EquationText::ExpressionText(*line), m_doc, text);
    insertLine(*line);
}

// --- Transfers and options ----------------------------------------------------------------------

void CEquationView::OnDumpEquations()
{
    // The download refuses a line that no longer checks out; the window also shows which.
    std::string error;
    if (const auto bad = velquist::FirstInvalidLine(m_doc, error)) {
        SelectRow(int(*bad));
        m_services.ui.MessageBox(velquist::Format(velquist::kInvalidLineText, int(*bad + 1), error.c_str()));
        return;
    }
    velquist::TargetChooser chooser = transferChooser();
    CProgressWnd progress(window());
    // The window starts hidden and is hidden again after the transfer, whatever it was left as.
    progress.Hide();
    const auto outcome = velquist::EquationTransfer(chooser, m_services.ui).DumpToDevice(m_doc, progress);
    progress.Hide();
    // Only a complete transfer brings a message; every other outcome is silent here.
    if (outcome == velquist::TransferOutcome::Complete)
        m_services.ui.MessageBox(kDownloadedText);
}

void CEquationView::OnReadEquations()
{
    // The set read arrives in a new document of its own, kept only when the read succeeds.
    CMainFrame* frame = CMainFrame::Instance();
    // The template is found from a path with the set extension, so the new document is an equation
    // set.
    const DocumentTemplate* row = frame ? frame->templates().ForPath("set.EQX") : nullptr;
    if (!row)
        return;
    auto* doc = static_cast<CEquationDoc*>(frame->NewDocument(*row));
    // This relies on NewDocument leaving the new window as the current subwindow.
    QMdiSubWindow* window = doc ? frame->mdiArea()->currentSubWindow() : nullptr;
    auto* view = window ? qobject_cast<CEquationView*>(window->widget()) : nullptr;
    if (!view)
        return;
    velquist::TargetChooser chooser = transferChooser();
    velquist::TransferOutcome outcome;
    {
        // The block ends the progress window before the result is acted on.
        CProgressWnd progress(frame);
        progress.Hide();
        outcome = velquist::EquationTransfer(chooser, m_services.ui).ReadFromDevice(*doc, progress);
    }
    if (outcome != velquist::TransferOutcome::Complete) {
        doc->SetModifiedFlag(false); // nothing worth keeping: close without asking
        window->close();
        return;
    }
    // The rows are rebuilt from the lines the read put into the document.
    view->OnInitialUpdate();
    frame->mdiArea()->setActiveSubWindow(window);
    doc->SetModifiedFlag(true); // it has no file yet
}

void CEquationView::OnOptions()
{
    CEquationOptionsDlg dlg(QString::fromStdString(m_doc.Name()), m_doc.DisableAll(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_doc.SetName(dlg.Name().toStdString());
    m_doc.SetDisableAll(dlg.DisableAll());
    changed();
}

// --- Printing ---------------------------------------------------------------------------------

QString CEquationView::PrintHeading() const
{
    // The C locale keeps the month name in English whatever the system locale is; the format gives
    // the month name, a two-digit day, the year and 24-hour time.
    const QString when = QLocale::c().toString(QDateTime::currentDateTime(), "MMMM dd, yyyy HH:mm");
    return QString("%1 - Printed %2 ").arg(toQ(m_doc.Title()), when);
}

QStringList CEquationView::PrintRows() const
{
    QStringList rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        rows << topLevelItem(i)->text(0);
    return rows;
}

bool CEquationView::Render(QPagedPaintDevice& device, const QString& heading, const QStringList& rows)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QFontMetrics metrics(painter.font(), &device);
    const int lineHeight = metrics.height(); // the height of "M" in the device's font
    painter.drawText(0, metrics.ascent(), heading);
    // After the heading, three line heights are left blank before the first row.
    int y = 4 * lineHeight;
    for (const QString& row : rows) {
        painter.drawText(0, y + metrics.ascent(), row);
        y += lineHeight;
        if (y > 55 * lineHeight) {
            device.newPage();
            y = 0;
        }
    }
    // The result is false when the painter cannot finish; begin failing returns false above.
    return painter.end();
}

QString CEquationView::defaultPdfPath() const
{
    // An unsaved set has no default file.
    if (m_doc.PathName().empty())
        return {};
    std::filesystem::path pdf = m_doc.PathName();
    // For example, plant.eqx gives plant.pdf beside it.
    pdf.replace_extension(".pdf");
    return toQ(pdf.string());
}

void CEquationView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(toQ(m_doc.Title()));
    // Printed to a file, the listing lies beside the set; a real printer stays the first choice.
    if (const QString pdf = defaultPdfPath(); !pdf.isEmpty()) {
        printer.setOutputFileName(pdf);
        // With a default printer the output goes back to native, while the file name stays
        // suggested.
        if (!QPrinterInfo::defaultPrinterName().isEmpty())
            printer.setOutputFormat(QPrinter::NativeFormat);
    }
    QPrintDialog dialog(&printer, this);
    // Only print-to-file and page size are offered; a page range is not.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize); // no page range
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    Render(printer, PrintHeading(), PrintRows());
}

void CEquationView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    // The preview calls Render again on each repaint.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { Render(*p, PrintHeading(), PrintRows()); });
    preview.resize(900, 700);
    preview.exec();
}

// --- Commands of the main window ---------------------------------------------------------------

bool CEquationView::CanRun(Command command) const
{
    const bool selected = SelectedRow() >= 0;
    switch (command) {
    case Command::EquationInsert:
    case Command::EquationOptions:
    case Command::FilePrint:
    case Command::FilePrintPreview: return true;
    case Command::EquationDelete:
    case Command::EquationEdit:
    case Command::EquationMoveUp:
    case Command::EquationMoveDown:
    case Command::EditCut:
    case Command::EditCopy: return selected;
    case Command::EditPaste: return CanPaste();
    case Command::EquationRead:
    // The function may be empty, so it is tested before it is called.
    case Command::EquationDump: return hasTransferTarget && hasTransferTarget();
    default: return false; // the configuration's transfers
    }
}

void CEquationView::Run(Command command)
{
    // A command that is not allowed does nothing, even when it arrives without the menu.
    if (!CanRun(command))
        return;
    switch (command) {
    case Command::EquationInsert: OnInsertNew(); break;
    case Command::EquationDelete: OnDelete(); break;
    case Command::EquationEdit: OnEdit(); break;
    case Command::EquationMoveUp: OnMoveUp(); break;
    case Command::EquationMoveDown: OnMoveDown(); break;
    case Command::EditCut: OnEditCut(); break;
    case Command::EditCopy: OnEditCopy(); break;
    case Command::EditPaste: OnEditPaste(); break;
    case Command::EquationRead: OnReadEquations(); break;
    case Command::EquationDump: OnDumpEquations(); break;
    case Command::EquationOptions: OnOptions(); break;
    case Command::FilePrint: OnFilePrint(); break;
    case Command::FilePrintPreview: OnFilePrintPreview(); break;
    default: break;
    }
    // The states are refreshed after each command that ran, since most change the selection or the
    // clipboard.
    CommandStatesChanged();
}
