#pragma once

#include "app/CommandTarget.h"
#include "app/PrintTarget.h"
#include "views/ListingPrinter.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

class CCompareWnd;
class CDirectoryView;
class CParamListView;
class CProgressWnd;
class QPrinter;
class QSplitter;
struct AppServices;

namespace velquist {
class CDirectory;
class CSubdirectory;
class CTarn3Doc;
struct HeldValue;
} // namespace velquist

// The window of a configuration document: the directory tree on the left, the codes of the
// selected section on the right. It keeps what the tree has selected, carries out the Edit
// menu's transfer commands on that selection or the whole document, and prints. Several
// frames may show one document.
class CSplitterFrame : public QWidget, public CommandTarget, public PrintTarget {
    Q_OBJECT
public:
    // What the tree has selected: a directory, one of its sections (null for the whole
    // directory), the instance shown (a recipe's index for a recipe section) and the arm of
    // the top-level arm item above it (0 when none).
    struct Selection {
        velquist::CDirectory* directory = nullptr;
        velquist::CSubdirectory* section = nullptr;
        int instance = 0;
        int arm = 0;
    };

    CSplitterFrame(velquist::CTarn3Doc& doc, AppServices& services, QWidget* parent = nullptr);
    ~CSplitterFrame() override;

    velquist::CTarn3Doc* document() const { return &m_doc; }
    AppServices& services() const { return m_services; }

    const Selection& selection() const { return m_selection; }
    // Called by the tree: takes the selection and shows it in the list.
    void SetSelection(const Selection& selection);

    CDirectoryView* directoryView() const { return m_tree; }
    CParamListView* listView() const { return m_list; }
    QSplitter* splitter() const { return m_splitter; }

    // Tells the document's other windows that it changed; this frame's list is up to date
    // already, its tree still follows a changed arm layout.
    void UpdateOtherViews();
    // Tab in one pane moves to the other.
    void FocusOtherPane(QWidget* from);
    // Makes this the active window of the main window (a drag arriving over it).
    void Activate();

    // The listing a print covers, and its heading with the current time.
    ListingPrinter::Pages ListingPages(bool selectionOnly) const;
    QString PrintHeading() const;
    // The file the print dialog offers for printing to PDF: the document's path with the
    // extension .pdf (empty for a document never saved).
    QString DefaultPdfPath() const;
    // Prints on a set-up printer (or into its PDF file when it has a file name).
    bool PrintTo(QPrinter& printer, bool selectionOnly) override;

    // How a finished transfer's progress window ends; by default it shows "&Close" and waits
    // for the person. Tests replace it to go on at once.
    std::function<void(CProgressWnd&)> finishTransfer;

    // The other configurations open in the program, for Compare With... (set by the main
    // window; none without it).
    std::function<std::vector<velquist::CTarn3Doc*>()> openConfigurations;

    // Compare With...: asks what to compare this document with (another open configuration,
    // a file, or the controller) and shows the differences.
    void OnCompareWith();
    // The comparison window of this document with another; `otherName` heads its column.
    CCompareWnd* CompareWith(const velquist::CTarn3Doc& other, const QString& otherName);
    // Asks for a .T3X file and compares with it; null when none was chosen or it was refused.
    CCompareWnd* CompareWithFile();
    // Reads the whole controller into memory (the document is left as it is) and compares;
    // null when the read did not complete (a partial read would show codes as missing).
    CCompareWnd* CompareWithController();
    // Selects a compared code in this window: its section in the tree, its row in the list.
    // False when this document does not show that place (an arm not configured, no such code).
    bool SelectCode(const velquist::HeldValue& where);

    // File > Export: the document's values as a CSV file.
    void OnFileExport();
    bool ExportCsv(const std::filesystem::path& file);

    // The main window's commands on this frame.
    bool CanRun(Command command) const override;
    void Run(Command command) override;

    void OnReadSelection();
    void OnReadAll();
    void OnDumpSelection();
    void OnDumpAll();
    void OnEditCopy();
    void OnEditPaste();
    void OnFilePrint();
    void OnFilePrintPreview();

    // Whether Copy and Paste apply to the tree's selection (for the menu's enable state).
    bool CanEditCopy() const;
    bool CanEditPaste() const;

private:
    enum class Transfer { ReadSelection, ReadAll, DumpSelection, DumpAll };

    void runTransfer(Transfer command);
    void onDocumentChanged();

    velquist::CTarn3Doc& m_doc;
    AppServices& m_services;
    Selection m_selection;
    QSplitter* m_splitter = nullptr;
    CDirectoryView* m_tree = nullptr;
    CParamListView* m_list = nullptr;
    int m_observer = 0;
    bool m_ownUpdate = false;
};
