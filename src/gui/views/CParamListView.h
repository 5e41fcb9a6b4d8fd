#pragma once

#include <QTreeWidget>

#include <functional>

class CFindDialog;
class CParamEditDlg;
class CSplitterFrame;

namespace velquist {
class CDirectory;
class CParam;
class CSubdirectory;
} // namespace velquist

// The right pane of a configuration window: the codes of the section selected in the tree,
// with their values, where they apply and (when the settings ask for it) their security
// levels. Double click or Enter edits a code; while the controller is online and accepts
// programming, the new value goes to it at once.
class CParamListView : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { IdColumn = 0, ValueColumn = 1, CommentsColumn = 2, LevelColumn = 3 };
    static constexpr int kHelpContext = 105;

    // Runs an edit dialog and returns its result; exec() unless a test puts its own.
    using DialogRunner = std::function<int(CParamEditDlg&)>;

    explicit CParamListView(CSplitterFrame& frame, QWidget* parent = nullptr);
    ~CParamListView() override;

    // Takes the frame's selection when it differs from what is shown, then refills.
    void OnUpdate();
    // Refills the rows of the shown section, keeping the focused row between equivalent
    // sections.
    void Fill();

    // The edit flow of one code; returns whether its row is to be refreshed.
    bool EditParam(velquist::CParam& param);
    // Edits the code of a row; when it changed, refreshes the row, marks the document
    // modified and tells the other windows.
    void EditRow(QTreeWidgetItem* row);

    velquist::CParam* ParamOf(const QTreeWidgetItem* row) const;
    QTreeWidgetItem* RowOf(int code) const;
    // The value index of the shown instance and arm.
    int ValueIndex() const;
    bool ShowsLevels() const;

    velquist::CDirectory* shownDirectory() const { return m_directory; }
    velquist::CSubdirectory* shownSection() const { return m_section; }

    DialogRunner dialogRunner;

    // Forgets which section a list showed last (between tests).
    static void ResetLastShown();

    // Ctrl+F: the "Search for Text" dialog over the codes of the shown directory (their
    // descriptions and values; for recipes the shown recipe), created on first use and kept
    // for the view's life. A match in another section selects that section in the tree.
    void OnFind();
    CFindDialog* findDialog() const { return m_find; }

    // Column widths: sized to the contents when the list is first shown (and widened for a
    // section with longer texts), unless the person set them, which the settings file keeps
    // ("ParamView", "ColumnWidths").
    static constexpr const char* kWidthsKey = "ColumnWidths";
    void SizeColumns();
    void SaveColumnWidths();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setColumns();
    int contentsWidth(int column) const;
    void growColumns();
    QString valueText(const velquist::CParam& param) const;
    void onFindRequest(int request, CFindDialog* dialog);
    void showFound(velquist::CSubdirectory* section, velquist::CParam* param);
    QList<int> storedWidths() const;
    void fillRow(QTreeWidgetItem* row, const velquist::CParam& param);

    CSplitterFrame& m_frame;
    velquist::CDirectory* m_directory = nullptr;
    velquist::CSubdirectory* m_section = nullptr;
    int m_instance = 0;
    int m_arm = 0;
    CFindDialog* m_find = nullptr;
    velquist::CParam* m_lastFound = nullptr;
    bool m_columnsSized = false;
    bool m_sizingColumns = false; // our own resizing, not the person's
    bool m_headerPressed = false;
    bool m_widthsChanged = false; // by the person, not yet saved
};
