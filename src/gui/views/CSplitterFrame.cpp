#include "views/CSplitterFrame.h"

#include "app/AppServices.h"
#include "app/CProgressWnd.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "platform/ProfileFile.h"
#include "transfer/ParameterTransfer.h"
#include "views/CDirectoryView.h"
#include "views/CParamListView.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShortcut>
#include <QSplitter>

using velquist::ParameterTransfer;

CSplitterFrame::CSplitterFrame(velquist::CTarn3Doc& doc, AppServices& services, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_services(services)
{
    // The main window numbers the titles of several windows on one document.
    setWindowTitle(QString::fromStdString(doc.Title()));
    finishTransfer = [](CProgressWnd& progress) { progress.Finish(false); }; // the transfer has beeped

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_tree = new CDirectoryView(*this, m_splitter);
    m_list = new CParamListView(*this, m_splitter);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_list);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({260, 640});
    layout->addWidget(m_splitter);
    setFocusProxy(m_tree);
    resize(900, 520);
    // Search for Text over the code list.
    new QShortcut(QKeySequence::Find, this, m_list, &CParamListView::OnFind, Qt::WidgetWithChildrenShortcut);

    m_observer = m_doc.AddObserver([this](int hint) {
        if (hint == velquist::CDocument::kHintPathName)
            setWindowTitle(QString::fromStdString(m_doc.Title()));
        else if (hint >= 0) // the modified flag and the closing change nothing shown here
            onDocumentChanged();
    });
    // Paste follows what the clipboard holds.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { CommandStatesChanged(); });
    m_tree->OnUpdate();
}

CSplitterFrame::~CSplitterFrame()
{
    m_doc.RemoveObserver(m_observer);
    // The tree's last selection changes must not reach a list that is going away.
    m_tree->disconnect(this);
    m_tree->disconnect(m_tree);
    delete m_splitter;
}

void CSplitterFrame::onDocumentChanged()
{
    m_tree->OnUpdate();
    if (!m_ownUpdate)
        m_list->OnUpdate();
    CommandStatesChanged();
}

void CSplitterFrame::SetSelection(const Selection& selection)
{
    m_selection = selection;
    m_list->OnUpdate();
    CommandStatesChanged();
}

void CSplitterFrame::UpdateOtherViews()
{
    m_ownUpdate = true;
    m_doc.UpdateAllViews();
    m_ownUpdate = false;
}

void CSplitterFrame::FocusOtherPane(QWidget* from)
{
    if (from == m_tree)
        m_list->setFocus(Qt::TabFocusReason);
    else
        m_tree->setFocus(Qt::TabFocusReason);
}

void CSplitterFrame::Activate()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            return;
        }
    activateWindow();
}

// --- Transfers --------------------------------------------------------------------------------

void CSplitterFrame::runTransfer(Transfer command)
{
    ParameterTransfer transfer(m_doc, m_services.ports, m_services.errorLog);
    const ParameterTransfer::Selection selection{m_selection.directory, m_selection.section, m_selection.arm};
    // The window appears when the transfer starts, not for a command refused beforehand.
    CProgressWnd progress(window());
    progress.Hide();
    ParameterTransfer::Outcome outcome = ParameterTransfer::Outcome::Nothing;
    switch (command) {
    case Transfer::ReadSelection: outcome = transfer.ReadSelection(selection, progress); break;
    case Transfer::ReadAll: outcome = transfer.ReadAllCommand(progress); break;
    case Transfer::DumpSelection: outcome = transfer.DumpSelection(selection, progress); break;
    case Transfer::DumpAll: outcome = transfer.DumpAllCommand(progress); break;
    }
    if (outcome == ParameterTransfer::Outcome::Complete && finishTransfer)
        finishTransfer(progress);
}

void CSplitterFrame::OnReadSelection() { runTransfer(Transfer::ReadSelection); }
void CSplitterFrame::OnReadAll() { runTransfer(Transfer::ReadAll); }
void CSplitterFrame::OnDumpSelection() { runTransfer(Transfer::DumpSelection); }
void CSplitterFrame::OnDumpAll() { runTransfer(Transfer::DumpAll); }

// --- Commands of the main window ---------------------------------------------------------------

bool CSplitterFrame::CanRun(Command command) const
{
    switch (command) {
    case Command::EditCopy: return CanEditCopy();
    case Command::EditPaste: return CanEditPaste();
    case Command::EditCut: return false; // values are copied, never cut out of a configuration
    case Command::FilePrint:
    case Command::FilePrintPreview:
    case Command::ReadSelection:
    case Command::ReadAll:
    case Command::DumpSelection:
    case Command::DumpAll: return true;
    default: return false; // the other kinds' commands
    }
}

void CSplitterFrame::Run(Command command)
{
    if (!CanRun(command))
        return;
    switch (command) {
    case Command::FilePrint: OnFilePrint(); break;
    case Command::FilePrintPreview: OnFilePrintPreview(); break;
    case Command::EditCopy: OnEditCopy(); break;
    case Command::EditPaste: OnEditPaste(); break;
    case Command::ReadSelection: OnReadSelection(); break;
    case Command::ReadAll: OnReadAll(); break;
    case Command::DumpSelection: OnDumpSelection(); break;
    case Command::DumpAll: OnDumpAll(); break;
    default: break;
    }
    CommandStatesChanged();
}

// --- Clipboard --------------------------------------------------------------------------------

void CSplitterFrame::OnEditCopy() { m_tree->Copy(); }
void CSplitterFrame::OnEditPaste() { m_tree->Paste(); }
bool CSplitterFrame::CanEditCopy() const { return m_tree->CanCopy(); }
bool CSplitterFrame::CanEditPaste() const { return m_tree->CanPaste(); }

// --- Printing ---------------------------------------------------------------------------------

ListingPrinter::Pages CSplitterFrame::ListingPages(bool selectionOnly) const
{
    ListingPrinter::Scope scope;
    scope.directory = m_selection.directory;
    scope.section = m_selection.section;
    scope.arm = m_selection.arm;
    scope.selectionOnly = selectionOnly;
    return ListingPrinter::PagesFor(m_doc, scope, velquist::ParameterListing::OptionsFromSettings(m_services.settings));
}

QString CSplitterFrame::PrintHeading() const
{
    // A document never saved has no path yet; its title stands in.
    const std::string path = m_doc.PathName().empty() ? m_doc.Title() : m_doc.PathName().string();
    return ListingPrinter::Heading(QString::fromStdString(path), QDateTime::currentDateTime());
}

bool CSplitterFrame::PrintTo(QPrinter& printer, bool selectionOnly)
{
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    return ListingPrinter::Render(printer, ListingPages(selectionOnly), PrintHeading());
}

QString CSplitterFrame::DefaultPdfPath() const
{
    if (m_doc.PathName().empty())
        return {};
    std::filesystem::path pdf = m_doc.PathName();
    pdf.replace_extension(".pdf");
    return QString::fromStdString(pdf.string());
}

void CSplitterFrame::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    // Printed to a file, the listing is named after the document and lies beside it; a real
    // printer, when there is one, stays the first choice.
    printer.setDocName(QString::fromStdString(m_doc.Title()));
    if (const QString pdf = DefaultPdfPath(); !pdf.isEmpty()) {
        printer.setOutputFileName(pdf);
        if (!QPrinterInfo::defaultPrinterName().isEmpty())
            printer.setOutputFormat(QPrinter::NativeFormat);
    }
    QPrintDialog dialog(&printer, this);
    // The selection is offered; page numbers are not.
    dialog.setOptions(QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(printer, printer.printRange() == QPrinter::Selection);
}

void CSplitterFrame::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { ListingPrinter::Render(*p, ListingPages(false), PrintHeading()); });
    preview.resize(900, 700);
    preview.exec();
}
