#pragma once

#include "views/ConfigComparison.h"

#include <QDialog>
#include <QPointer>

class CSplitterFrame;
class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The differences between a configuration window's document and another configuration (an
// open document, a file or the controller), the two values side by side. The list can be
// narrowed to one directory; a double click selects the code in the configuration window;
// Copy puts the listed lines on the clipboard as text. It shows the comparison as it was
// made: Compare With... again after a change.
class CCompareWnd : public QDialog {
    Q_OBJECT
public:
    enum Column { DirectoryColumn = 0, CodeColumn = 1, FirstColumn = 2, SecondColumn = 3, LevelColumn = 4 };
    static constexpr const char* kAllDirectories = "All directories";

    // `codePages` are those of the first and the second configuration (for their texts).
    CCompareWnd(velquist::ConfigComparison comparison, const QString& firstName, const QString& secondName,
                std::pair<int, int> codePages, CSplitterFrame* frame, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QComboBox* directoryFilter() const { return m_filter; }
    const velquist::ConfigComparison& comparison() const { return m_comparison; }

    // The lines of the rows shown, as diff prints them.
    QString ListText() const;
    void CopyList() const;
    // Shows only the rows of one directory ("Arm 2 Meter 1"); kAllDirectories for all.
    void SetDirectoryFilter(const QString& place);
    // Selects the code of a row in the configuration window; when that window does not show
    // the code (its arm layout has no such meter, product or arm), says so below the list.
    void ShowInFrame(const QTreeWidgetItem* item);
    QString NoteText() const;

private:
    void fill();
    const velquist::ConfigComparison::Row* rowOf(const QTreeWidgetItem* item) const;

    velquist::ConfigComparison m_comparison;
    std::pair<int, int> m_codePages;
    QPointer<CSplitterFrame> m_frame;
    QComboBox* m_filter = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_note = nullptr;
};
