#pragma once

#include "views/DirectoryTree.h"
#include "views/ValueClipboard.h"

#include <QTimer>
#include <QTreeWidget>

class CSplitterFrame;
class QMimeData;

// The left pane of a configuration window: the directories and their sections as the
// controller is laid out (arms with their meters, meters with their products). Selecting an
// item tells the frame what is selected; whole sections or directories are copied and pasted,
// or dragged, between arms, meters, products and recipes, also between documents.
class CDirectoryView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kHoverExpandMs = 1500;
    static constexpr const char* kDropRefused =
        "The drag operation cannot be completed, source data invalid for drop site.";
    static constexpr const char* kPasteRefused =
        "The paste operation cannot be completed, clipboard data invalid for this destination.";

    explicit CDirectoryView(CSplitterFrame& frame, QWidget* parent = nullptr);

    // Recomputes the arm layout and rebuilds the items when it changed.
    void OnUpdate();

    // The directory, section and arm behind an item (an empty item for null).
    velquist::ValueClipboard::Item ItemOf(const QTreeWidgetItem* item) const;
    // The item of a directory (section null) or section under a given arm, or null.
    QTreeWidgetItem* FindItem(const velquist::CDirectory* directory, const velquist::CSubdirectory* section,
                              int arm) const;

    bool CanCopy() const;
    bool CanPaste() const;
    void Copy();
    void Paste();

    // The clipboard and drag data of an item.
    QMimeData* MimeDataFor(QTreeWidgetItem* item);
    // Whether data may land on an item: checked against its source item when the program
    // knows it, otherwise left to the records' directory type.
    bool AcceptsDrop(const QMimeData* data, const QTreeWidgetItem* target) const;
    // Puts the data's values on an item; a stream of another directory type is refused with
    // the drop or paste message. Returns whether values were set.
    bool ApplyTo(QTreeWidgetItem* target, const QMimeData* data, bool drop);

    QTreeWidgetItem* dropTarget() const { return m_dropTarget; }
    const QTimer& hoverTimer() const { return m_hoverTimer; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The drop target is drawn highlighted like a selection.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void rebuild();
    void addItems(QTreeWidgetItem* parent, const std::vector<velquist::DirectoryTree::Node>& nodes);
    void selectFirstSection();
    void onCurrentItemChanged(QTreeWidgetItem* current);
    void setDropTarget(QTreeWidgetItem* item);
    QPixmap dragPixmap(const QTreeWidgetItem* item) const;

    CSplitterFrame& m_frame;
    velquist::DirectoryTree::Layout m_layout;
    bool m_built = false;
    bool m_shown = false;
    QTreeWidgetItem* m_dropTarget = nullptr;
    QTreeWidgetItem* m_hoverItem = nullptr;
    QTimer m_hoverTimer;
};
