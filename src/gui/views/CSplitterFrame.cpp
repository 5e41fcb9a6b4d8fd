/*
 * Hosts one configuration window: a splitter with the section tree on the left and the code list
 * on the right, both given the frame. The tree reports its choice through SetSelection, which
 * stores it and refills the list. Document notices refresh the tree and, unless this frame caused
 * them through UpdateOtherViews, the list too. Main-window commands come in through CanRun and
 * Run. They go to reads and dumps over ParameterTransfer, to comparisons with another open
 * document, a file or the controller, to CSV export, to clipboard work handed to the tree, and to
 * printing of the listing.
 */
#include "views/CSplitterFrame.h"

#include "app/AppServices.h"
#include "app/CProgressWnd.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "platform/ProfileFile.h"
#include "transfer/DeviceConnection.h"
#include "transfer/ParameterTransfer.h"
#include "ui/Ui.h"
#include "model/CParam.h"
#include "model/DefinitionSource.h"
#include "platform/FileIo.h"
#include "views/CCompareWnd.h"
#include "views/CDirectoryView.h"
#include "views/ConfigComparison.h"
#include "views/ConfigurationCsv.h"
#include "views/CParamListView.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHBoxLayout>
#include <QInputDialog>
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
    // A public hook that may be replaced or cleared; it runs only after a complete transfer or a
    // complete controller read.
    finishTransfer = [](CProgressWnd& progress) { progress.Finish(false); }; // the transfer has beeped

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    // Neither pane can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_tree = new CDirectoryView(*this, m_splitter);
    m_list = new CParamListView(*this, m_splitter);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_list);
    // Extra width goes to the list; the tree starts at 260 pixels.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({260, 640});
    layout->addWidget(m_splitter);
    setFocusProxy(m_tree);
    resize(900, 520);
    // Search for Text over the code list.
    new QShortcut(QKeySequence::Find, this, m_list, &CParamListView::OnFind, Qt::WidgetWithChildrenShortcut);

    // The handle is kept so the destructor can remove the observer. A path-name notice only
    // retitles the window, and negative hints are ignored.
    m_observer = m_doc.AddObserver([this](int hint) {
        if (hint == velquist::CDocument::kHintPathName)
            setWindowTitle(QString::fromStdString(m_doc.Title()));
        else if (hint >= 0) // the modified flag and the closing change nothing shown here
            onDocumentChanged();
    });
    // Paste follows what the clipboard holds.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { CommandStatesChanged(); });
    // The tree is filled last, once the list and the observer both exist.
    m_tree->OnUpdate();
}

CSplitterFrame::~CSplitterFrame()
{
    // Removed first, so no document notice reaches a frame being destroyed.
    m_doc.RemoveObserver(m_observer);
    // The tree's last selection changes must not reach a list that is going away.
    m_tree->disconnect(this);
    m_tree->disconnect(m_tree);
    // The panes hold a reference to this frame, so they are deleted here, while its members are
    // alive, rather than later by the QWidget destructor.
    delete m_splitter;
}

void CSplitterFrame::onDocumentChanged()
{
    m_tree->OnUpdate();
    // During this frame's own UpdateOtherViews the list is left alone; the edit that caused the
    // update has already refreshed its row.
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
    // The flag only matters inside the call, so the list is skipped only for observers that run
    // within UpdateAllViews.
    m_ownUpdate = true;
    m_doc.UpdateAllViews();
    m_ownUpdate = false;
}

void CSplitterFrame::FocusOtherPane(QWidget* from)
{
    // Any caller other than the tree sends the focus to the tree.
    if (from == m_tree)
        m_list->setFocus(Qt::TabFocusReason);
    else
        m_tree->setFocus(Qt::TabFocusReason);
}

void CSplitterFrame::Activate()
{
    // Walks up to the nearest MDI subwindow and activates it in its area. Without one, the
    // top-level window is activated.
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
    // A fresh transfer object is made for each command, on this document and the shared ports and
    // error log.
    ParameterTransfer transfer(m_doc, m_services.ports, m_services.errorLog);
    const ParameterTransfer::Selection selection{m_selection.directory, m_selection.section, m_selection.arm};
    // The window appears when the transfer starts, not for a command refused beforehand.
    CProgressWnd progress(window());
    // Hidden until the transfer itself shows it, so a command refused beforehand shows no window.
    progress.Hide();
    ParameterTransfer::Outcome outcome = ParameterTransfer::Outcome::Nothing;
    switch (command) {
    case Transfer::ReadSelection: outcome = transfer.ReadSelection(selection, progress); break;
    case Transfer::ReadAll: outcome = transfer.ReadAllCommand(progress); break;
    case Transfer::DumpSelection: outcome = transfer.DumpSelection(selection, progress); break;
    case Transfer::DumpAll: outcome = transfer.DumpAllCommand(progress); break;
    }
    // Other outcomes skip the finishing hook, and the progress window goes away when the function
    // returns.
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
    case Command::DumpAll:
    case Command::CompareWith:
    case Command::FileExport: return true;
    // Commands not listed here are reported as unavailable.
    default: return false; // the other kinds' commands
    }
}

void CSplitterFrame::Run(Command command)
{
    // A command that is not available does nothing; Cut always stops here.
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
    case Command::CompareWith: OnCompareWith(); break;
    case Command::FileExport: OnFileExport(); break;
    case Command::EditCut: break;
    default: break;
    }
    // After each command the main window is told to refresh its command states.
    CommandStatesChanged();
}

// --- Compare and export -----------------------------------------------------------------------

namespace {

constexpr const char* kConfigurationFilter = "Tarnvale III Data File (*.T3X)";
constexpr const char* kCsvFilter = "CSV Files (*.csv)";
constexpr const char* kAFile = "A file...";
constexpr const char* kTheController = "The controller";

} // namespace

void CSplitterFrame::OnCompareWith()
{
    QStringList choices;
    std::vector<velquist::CTarn3Doc*> others;
    // Without the openConfigurations callback, only a file and the controller are offered.
    if (openConfigurations)
        for (velquist::CTarn3Doc* doc : openConfigurations())
            if (doc != &m_doc) {
                others.push_back(doc);
                choices << QString::fromStdString(doc->Title());
            }
    // Documents come first, in the same order as others, so a document's index in choices is its
    // index in others.
    choices << kAFile << kTheController;
    bool ok = false;
    const QString choice = QInputDialog::getItem(
        this, "Compare With", "Compare " + QString::fromStdString(m_doc.Title()) + " with:", choices, 0, false, &ok);
    if (!ok)
        return;
    // With two open documents of the same title, indexOf returns the first of them.
    const auto index = choices.indexOf(choice);
    if (index >= 0 && std::size_t(index) < others.size())
        CompareWith(*others[std::size_t(index)], choice);
    else if (choice == kAFile)
        CompareWithFile();
    else
        CompareWithController();
}

CCompareWnd* CSplitterFrame::CompareWith(const velquist::CTarn3Doc& other, const QString& otherName)
{
    // The comparison is made here from both documents. The window is non-modal, and the caller
    // gets its pointer.
    auto* wnd =
        new CCompareWnd(velquist::ConfigComparison::Compare(m_doc, other), QString::fromStdString(m_doc.Title()),
                        otherName, {m_doc.CodePage(), other.CodePage()}, this, window());
    wnd->show();
    return wnd;
}

namespace {

// A document for what is compared with this one: the same definitions and connection, no
// values yet.
std::unique_ptr<velquist::CTarn3Doc> emptyLike(const velquist::CTarn3Doc& doc, AppServices& services)
{
    // Copies definitions and connection by saving this document and loading the bytes into a new
    // one. A failed load gives null.
    auto copy = std::make_unique<velquist::CTarn3Doc>(
        velquist::DefinitionSource(services.definitionsFolder, services.buildDefinition), services.ui);
    std::string error;
    if (!copy->Load(doc.Save(), error))
        return nullptr;
    copy->SetTitle(doc.Title());
    velquist::ConfigComparison::ClearValues(*copy);
    return copy;
}

} // namespace

CCompareWnd* CSplitterFrame::CompareWithFile()
{
    // Cancelling the file choice returns null without a message.
    const auto path = m_services.ui.ChooseOpenFile("Compare With", "", kConfigurationFilter);
    if (!path)
        return nullptr;
    auto other = std::make_unique<velquist::CTarn3Doc>(
        velquist::DefinitionSource(m_services.definitionsFolder, m_services.buildDefinition), m_services.ui);
    std::string error;
    const auto bytes = velquist::FileIo::ReadAll(*path);
    if (!bytes || !other->Load(*bytes, error)) {
        // The loader's own error is preferred; an empty one, as when the file could not be read,
        // gives the generic text.
        m_services.ui.MessageBox(error.empty() ? "The file " + path->string() + " cannot be read." : error);
        return nullptr;
    }
    return CompareWith(*other, QString::fromStdString(path->filename().string()));
}

CCompareWnd* CSplitterFrame::CompareWithController()
{
    // Null when the copy cannot be made; no read is attempted then.
    auto live = emptyLike(m_doc, m_services);
    if (!live)
        return nullptr;
    ParameterTransfer transfer(*live, m_services.ports, m_services.errorLog);
    CProgressWnd progress(window());
    progress.Hide();
    const auto outcome = transfer.ReadAllCommand(progress);
    // Nothing is saved after this read: the program mode it may have entered ends now, and
    // the read's document lets go of the port it took.
    velquist::DeviceConnection connection(*live, m_services.ports);
    // Program mode is ended and the port released whatever the read's outcome, including a cancel.
    const bool ended = connection.EndProgrammingAfterSave();
    connection.ReleasePort();
    if (!ended)
        m_services.ui.MessageBox("The controller may still be in program mode.");
    // A cancel returns quietly; any other incomplete read is reported and nothing is compared.
    if (outcome != ParameterTransfer::Outcome::Complete) {
        if (outcome != ParameterTransfer::Outcome::Cancelled)
            m_services.ui.MessageBox("The controller could not be read completely: nothing was compared.");
        return nullptr;
    }
    if (finishTransfer)
        finishTransfer(progress);
    return CompareWith(*live, "Controller");
}

// Finds the tree node of the value's directory, section and arm, selects it and then selects the
// row of its code. False when no node matches or the code has no row in that section.
bool CSplitterFrame::SelectCode(const velquist::HeldValue& where)
{
    using velquist::CDirectory;
    const CDirectory* directory = nullptr;
    for (const auto& d : m_doc.Directories()) {
        if (d->Type() != where.directoryType)
            continue;
        // An Arm directory is matched by the arm; directories with instances per arm are matched
        // by the instance. Others match on type alone, and the first match wins.
        const bool perInstance = d->Type() == CDirectory::Arm || d->HasInstancesPerArm();
        const int instance = d->Type() == CDirectory::Arm ? where.arm : where.instance;
        if (!perInstance || d->InstanceIndex() == instance) {
            directory = d.get();
            break;
        }
    }
    if (!directory)
        return false;
    const velquist::CSubdirectory* section =
        directory->Section(directory->PerInstanceSections() ? where.instance : where.sectionIndex);
    // -1 lets a node of any arm match.
    const int arm = directory->HasInstancesPerArm() || directory->Type() == CDirectory::Arm ? where.arm : -1;
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it && !found; ++it) {
        const auto item = m_tree->ItemOf(*it);
        if (item.directory == directory && item.section == section && (arm < 0 || item.arm == arm))
            found = *it;
    }
    if (!found)
        return false;
    Activate();
    m_tree->setCurrentItem(found); // the frame then shows the section in the list
    // Null when the section has no row for the code. The section stays selected, but the result is
    // false.
    QTreeWidgetItem* row = m_list->RowOf(where.code);
    if (row) {
        m_list->setCurrentItem(row);
        m_list->scrollToItem(row);
        m_list->setFocus();
    }
    return row != nullptr;
}

void CSplitterFrame::OnFileExport()
{
    // The default name is the document's path, or its title when never saved, with the extension
    // changed to .csv.
    std::filesystem::path name = m_doc.PathName().empty() ? std::filesystem::path(m_doc.Title()) : m_doc.PathName();
    name.replace_extension(".csv");
    const auto path = m_services.ui.ChooseSaveFile("Export", name.string(), kCsvFilter);
    if (path)
        ExportCsv(*path);
}

bool CSplitterFrame::ExportCsv(const std::filesystem::path& file)
{
    const std::string text = velquist::ConfigurationCsv::Of(m_doc);
    // On failure the person is told, and false is returned.
    if (!velquist::FileIo::WriteAtomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) {
        m_services.ui.MessageBox("The file " + file.string() + " cannot be written.");
        return false;
    }
    return true;
}

// --- Clipboard --------------------------------------------------------------------------------

void CSplitterFrame::OnEditCopy() { m_tree->Copy(); }
void CSplitterFrame::OnEditPaste() { m_tree->Paste(); }
// Both states come from the tree, so what can be copied or pasted follows the tree's selection.
bool CSplitterFrame::CanEditCopy() const { return m_tree->CanCopy(); }
bool CSplitterFrame::CanEditPaste() const { return m_tree->CanPaste(); }

// --- Printing ---------------------------------------------------------------------------------

ListingPrinter::Pages CSplitterFrame::ListingPages(bool selectionOnly) const
{
    // The listing covers the frame's current directory, section and arm; selectionOnly narrows it
    // to that selection.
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
    // When an output file is set, the listing goes there as PDF.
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
    // A saved document suggests a PDF of the same name beside it. When a default printer exists,
    // the format goes back to native so the printer stays first.
    if (const QString pdf = DefaultPdfPath(); !pdf.isEmpty()) {
        printer.setOutputFileName(pdf);
        if (!QPrinterInfo::defaultPrinterName().isEmpty())
            printer.setOutputFormat(QPrinter::NativeFormat);
    }
    QPrintDialog dialog(&printer, this);
    // The selection is offered; page numbers are not.
    dialog.setOptions(QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    // The whole listing is the default; only choosing Selection in the dialog narrows it.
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
