#pragma once

#include "app/CommandTarget.h"
#include "app/PrintTarget.h"

#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <string>

class CFindDialog;
class QPagedPaintDevice;
struct AppServices;

namespace velquist {
class CDatabase;
class TargetChooser;
} // namespace velquist

// The window of a driver database: one row per record (key, its HID card number, PIN and the
// three fields) and an empty last row for adding a record, in the controller's display font.
// Records are edited in "Edit Database Record", deleted, found through "Search for Text",
// printed, and the database is read from or sent to a controller. New Window is not offered.
class CDatabaseView : public QTableWidget, public CommandTarget, public PrintTarget {
    Q_OBJECT
public:
    static constexpr const char* kNotFoundText = "Text Not Found";

    CDatabaseView(velquist::CDatabase& doc, AppServices& services, QWidget* parent = nullptr);
    ~CDatabaseView() override;

    velquist::CDatabase& document() const { return m_doc; }

    // Rebuilds the rows from the document and selects the empty last row.
    void BuildList();
    // The selected row (the empty row is the record count), or -1.
    int SelectedRow() const;
    void SelectRow(int row);

    // Opens the record dialog on a record (empty for a new one); the record made on OK. Tests
    // replace it.
    std::function<std::optional<std::string>(const std::string& record)> editRecord;
    // Where the transfers go; by default the main window's open configurations.
    std::function<velquist::TargetChooser()> transferChooser;
    // Whether a configuration is open for the transfers to go to.
    std::function<bool()> hasTransferTarget;
    // The CSV file an import takes; by default the open-file dialog.
    std::function<QString()> chooseCsvFile;

    void OnEdit();
    void OnClear();
    void OnFind();
    void OnReadAll();
    void OnDumpAll();
    void OnImportCsv();
    void OnFilePrint();
    void OnFilePrintPreview();

    CFindDialog* findDialog() const { return m_find; }
    // The last row a search found, one for every database window.
    static int LastFound();

    // "%s - %s": the document's path (its title before it has one) and "December 13, 2026 10:05 ".
    QString PrintHeading() const;
    // Lays the records out on a device: the heading, then from four line heights down one line a
    // record with fields 0..3 at 0, 14, 28 and 42 widths of "M" (the PIN is not printed); a page
    // holds 55 lines. False when the device cannot be painted on.
    bool Render(QPagedPaintDevice& device) const;
    bool PrintTo(QPrinter& printer, bool selectionOnly) override;

    bool CanRun(Command command) const override;
    void Run(Command command) override;
    bool AllowsNewWindow() const override { return false; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onFindRequest(int request, CFindDialog* dialog);
    void setColumnWidths();
    void changed();
    QString defaultPdfPath() const;

    velquist::CDatabase& m_doc;
    AppServices& m_services;
    CFindDialog* m_find = nullptr;
    int m_observer = 0;
};
