#pragma once

#include "app/CommandTarget.h"
#include "app/PrintTarget.h"

#include <QFont>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <string>

class CFindDialog;
class QPagedPaintDevice;
struct AppServices;

namespace velquist {
class CTranslation;
class TargetChooser;
} // namespace velquist

// The window of a translation: the controller's built-in texts ("Original") beside their
// translations ("Translation"), one row per literal 0..4133, in the display font of the
// translation's character set. A row's translation is edited in "Edit Text" (double-click or
// Enter); the rows are searched through the shared "Search for Text" dialog, printed, and the
// translation is read from or dumped to a controller. One window per translation.
class CTransView : public QTreeWidget, public CommandTarget, public PrintTarget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 280;
    static constexpr const char* kDownloadedText = "Translation text downloaded successfully";
    static constexpr const char* kNotFoundText = "Text Not Found";
    // A search for this word (or its upper-case form) puts the upper-case built-in texts in
    // place of every translation instead of searching.
    static constexpr const char* kResetWord = "ZIBRUTXSCUIOWVO";

    CTransView(velquist::CTranslation& doc, AppServices& services, QWidget* parent = nullptr);
    ~CTransView() override;

    velquist::CTranslation& document() const { return m_doc; }

    // Builds the list once (and backs up an upgraded file); later updates only refresh the
    // translations after the upper-case reset.
    void OnInitialUpdate();
    void OnUpdate(int hint);
    bool ListBuilt() const { return m_built; }
    QFont DisplayFont() const { return m_font; }

    // Opens "Edit Text" on a row's built-in text and translation; returns the text to keep
    // (the current one on Cancel). Tests replace it.
    std::function<std::string(const std::string& original, const std::string& current)> editText;
    // Where the transfers go; by default the main window's open configurations.
    std::function<velquist::TargetChooser()> transferChooser;
    // Whether a configuration is open for the transfers to go to.
    std::function<bool()> hasTransferTarget;
    // Saves the upgraded translation under its own name after the backup: by default the
    // main window's Save, posted so that it runs once the window stands.
    std::function<void()> postSave;

    void EditRow(int row);
    void OnFind();
    // A request of the find dialog (CFindDialog::Request).
    void OnFindRequest(int request, CFindDialog* dialog);
    void OnReadTranslation();
    void OnDumpTranslation();
    void OnOptions();
    void OnFilePrint();
    void OnFilePrintPreview();
    CFindDialog* findDialog() const { return m_find; }

    // The row a search found last, for every translation window; starts at 0.
    static int LastFoundRow();
    static void SetLastFoundRow(int row);

    // "%s - %s": the document's path and "December 13, 2026 10:05".
    QString PrintHeading() const;
    // "%-38.38s   %-38.38s" per literal: built-in text and translation.
    QStringList PrintRows() const;
    // The heading on the first page, the rows from four line heights down; a new page after
    // the row that passes 55 line heights. False when the device cannot be painted on.
    static bool Render(QPagedPaintDevice& device, const QFont& font, const QString& heading, const QStringList& rows);

    bool CanRun(Command command) const override;
    void Run(Command command) override;
    bool AllowsNewWindow() const override { return false; }
    bool PrintTo(QPrinter& printer, bool selectionOnly) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyFont();
    void fillTranslations();
    void backUpUpgradedFile();
    QString decoded(const std::string& bytes) const;
    void selectRow(int row);

    velquist::CTranslation& m_doc;
    AppServices& m_services;
    QFont m_font;
    bool m_built = false;
    CFindDialog* m_find = nullptr;
    int m_observer = 0;
};
