#pragma once

#include <QTreeWidget>

#include <functional>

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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setColumns();
    void fillRow(QTreeWidgetItem* row, const velquist::CParam& param);

    CSplitterFrame& m_frame;
    velquist::CDirectory* m_directory = nullptr;
    velquist::CSubdirectory* m_section = nullptr;
    int m_instance = 0;
    int m_arm = 0;
};
