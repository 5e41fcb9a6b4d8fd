/*
 * Shows a configuration document's directories and sections as a tree and reports the current item
 * to the splitter frame as the selection. Each item stores pointers to its directory and section
 * plus an arm number, which ItemOf reads back for selection, copy, paste and drag. OnUpdate
 * rebuilds only when the document's layout changes; rebuilding deletes the items, so the hover and
 * drop items are reset first. Copy, paste and drag-and-drop all pass value records through
 * ValueMimeData and ValueClipboard, and a paste or drop the target cannot take is refused with a
 * message.
 */
#include "views/CDirectoryView.h"

#include "app/AppServices.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "text/CharacterSet.h"
#include "transfer/DeviceConnection.h"
#include "ui/Ui.h"
#include "views/CSplitterFrame.h"
#include "views/TreeImages.h"
#include "views/ValueMimeData.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>

using velquist::CDirectory;
using velquist::CSubdirectory;
using velquist::ValueClipboard;

namespace {

// Item data roles in column 0: the directory pointer, the section pointer and the arm number.
constexpr int kDirectoryRole = Qt::UserRole;
constexpr int kSectionRole = Qt::UserRole + 1;
constexpr int kArmRole = Qt::UserRole + 2;

// A display terminal answered: the configuration cannot be edited.
constexpr int kDisplayTerminalModel = velquist::CTarn3Doc::kDisplayTerminalModel;

template <typename T>
T* pointerOf(const QTreeWidgetItem* item, int role)
{
    // Turns the integer that addItems stored back into a pointer; a stored zero gives null.
    return reinterpret_cast<T*>(item->data(0, role).value<quintptr>());
}

} // namespace

CDirectoryView::CDirectoryView(CSplitterFrame& frame, QWidget* parent) : QTreeWidget(parent), m_frame(frame)
{
    setColumnCount(1);
    header()->hide();
    // Long section names scroll sideways rather than being cut short.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setTextElideMode(Qt::ElideNone);
    setIconSize(QSize(TreeImages::kSize, TreeImages::kSize));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(false);
    // A drag that rests on one item for kHoverExpandMs expands it, so drops can reach the sections
    // of collapsed directories.
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverExpandMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] {
        if (m_hoverItem)
            m_hoverItem->setExpanded(true);
    });
    // Every change of current item updates the frame's selection; rebuild and selectFirstSection
    // block signals and set the selection themselves.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { onCurrentItemChanged(current); });
}

void CDirectoryView::OnUpdate()
{
    velquist::CTarn3Doc& doc = *m_frame.document();
    doc.UpdateArmLayout();
    const bool displayTerminal = doc.Model() == kDisplayTerminalModel;
    // A display terminal's configuration cannot be edited, so the whole tree is disabled; the
    // check avoids calling setEnabled when the state is already right.
    if (isEnabled() == displayTerminal)
        setEnabled(!displayTerminal);
    const auto layout = velquist::DirectoryTree::LayoutOf(doc);
    // Rebuilding loses expansion and the current item, so it happens only on the first update or
    // when the layout differs from the last one built.
    if (m_built && layout == m_layout)
        return;
    m_layout = layout;
    m_built = true;
    rebuild();
}

void CDirectoryView::rebuild()
{
    velquist::CTarn3Doc& doc = *m_frame.document();
    setUpdatesEnabled(false);
    {
        // Signals are blocked while clearing so currentItemChanged does not send selections for
        // items being deleted. The drop and hover items are reset because clear deletes them.
        const QSignalBlocker block(this);
        setDropTarget(nullptr);
        m_hoverItem = nullptr;
        m_hoverTimer.stop();
        clear();
        addItems(nullptr, velquist::DirectoryTree::Build(doc));
    }
    setUpdatesEnabled(true);
    if (topLevelItemCount() > 0)
        scrollToItem(topLevelItem(0));
    // For a display terminal no section is selected, and the frame gets an empty selection.
    if (doc.Model() == kDisplayTerminalModel) {
        m_frame.SetSelection({});
        return;
    }
    selectFirstSection();
}

void CDirectoryView::addItems(QTreeWidgetItem* parent, const std::vector<velquist::DirectoryTree::Node>& nodes)
{
    for (const auto& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(0, node.label)));
        item->setIcon(0, TreeImages::Icon(node.image));
        item->setData(0, kDirectoryRole, QVariant::fromValue(quintptr(node.directory)));
        item->setData(0, kSectionRole, QVariant::fromValue(quintptr(node.section)));
        item->setData(0, kArmRole, node.arm);
        addItems(item, node.children);
    }
}

void CDirectoryView::selectFirstSection()
{
    QTreeWidgetItem* first = topLevelItem(0);
    if (!first) {
        m_frame.SetSelection({});
        return;
    }
    first->setExpanded(true);
    // Example: a first directory with sections selects its first section; a first directory
    // without children is selected itself.
    QTreeWidgetItem* selected = first->childCount() > 0 ? first->child(0) : first;
    {
        const QSignalBlocker block(this);
        setCurrentItem(selected);
    }
    const ValueClipboard::Item item = ItemOf(selected);
    CSplitterFrame::Selection s;
    s.directory = item.directory;
    s.section = item.section;
    // The first section starts on arm 0 and on the directory's own instance index.
    s.instance = item.directory ? item.directory->InstanceIndex() : 0;
    s.arm = 0;
    m_frame.SetSelection(s);
}

void CDirectoryView::onCurrentItemChanged(QTreeWidgetItem* current)
{
    const ValueClipboard::Item item = ItemOf(current);
    CSplitterFrame::Selection s;
    s.directory = item.directory;
    s.section = item.section;
    s.arm = item.arm;
    // A directory with per-instance sections takes the instance from the section's index, and
    // otherwise from the directory. Without a directory, instance keeps its default.
    if (item.directory)
        s.instance = item.directory->PerInstanceSections() && item.section ? item.section->Index()
                                                                           : item.directory->InstanceIndex();
    m_frame.SetSelection(s);
}

ValueClipboard::Item CDirectoryView::ItemOf(const QTreeWidgetItem* item) const
{
    // A null item gives a value-initialised Item.
    if (!item)
        return {};
    return {pointerOf<CDirectory>(item, kDirectoryRole), pointerOf<CSubdirectory>(item, kSectionRole),
            item->data(0, kArmRole).toInt()};
}

QTreeWidgetItem* CDirectoryView::FindItem(const CDirectory* directory, const CSubdirectory* section, int arm) const
{
    // Walks every item depth-first, collapsed ones included, and returns the first with the same
    // directory, section and arm, or null.
    for (QTreeWidgetItemIterator it(const_cast<CDirectoryView*>(this)); *it; ++it) {
        const ValueClipboard::Item item = ItemOf(*it);
        if (item.directory == directory && item.section == section && item.arm == arm)
            return *it;
    }
    return nullptr;
}

// --- Copy and paste ---------------------------------------------------------------------------

bool CDirectoryView::CanCopy() const { return ValueClipboard::CanCopy(ItemOf(currentItem())); }

bool CDirectoryView::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Paste is offered only when there is a current item and the clipboard holds records that this
    // item accepts.
    return currentItem() && ValueMimeData::HasRecords(data) && AcceptsDrop(data, currentItem());
}

void CDirectoryView::Copy()
{
    if (!CanCopy())
        return;
    QApplication::clipboard()->setMimeData(MimeDataFor(currentItem()));
}

void CDirectoryView::Paste()
{
    QTreeWidgetItem* target = currentItem();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!target || !ValueMimeData::HasRecords(data))
        return;
    // Values of another section would land in their own section of the target's instance.
    if (!AcceptsDrop(data, target)) {
        m_frame.services().ui.MessageBox(kPasteRefused);
        return;
    }
    // false marks a paste, so a refusal shows the paste message rather than the drop message.
    ApplyTo(target, data, false);
}

QMimeData* CDirectoryView::MimeDataFor(QTreeWidgetItem* item)
{
    const ValueClipboard::Item source = ItemOf(item);
    const std::vector<std::uint8_t> records = ValueClipboard::Copy(*m_frame.document(), source);
    // The view and the source item go into the mime data so AcceptsDrop can check data copied or
    // dragged from here against the target.
    return new ValueMimeData(QByteArray(reinterpret_cast<const char*>(records.data()), qsizetype(records.size())), this,
                             source);
}

bool CDirectoryView::AcceptsDrop(const QMimeData* data, const QTreeWidgetItem* target) const
{
    if (!target || !ValueMimeData::HasRecords(data))
        return false;
    // Records from a ValueMimeData with a known source are checked by ValueClipboard::CanPaste;
    // other data carrying records is accepted here and left to Apply.
    if (const auto* values = qobject_cast<const ValueMimeData*>(data))
        if (const auto source = values->Source())
            return ValueClipboard::CanPaste(*source, ItemOf(target));
    return true;
}

bool CDirectoryView::ApplyTo(QTreeWidgetItem* target, const QMimeData* data, bool drop)
{
    const QByteArray records = ValueMimeData::Records(data);
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(records.constData()), std::size_t(records.size()));
    // Applied returns true; Refused shows the paste or the drop message and returns false; Nothing
    // returns false without a message.
    switch (ValueClipboard::Apply(*m_frame.document(), ItemOf(target), bytes)) {
    case ValueClipboard::Result::Applied: return true;
    case ValueClipboard::Result::Refused: m_frame.services().ui.MessageBox(drop ? kDropRefused : kPasteRefused); break;
    case ValueClipboard::Result::Nothing: break;
    }
    return false;
}

// --- Events ---------------------------------------------------------------------------------

void CDirectoryView::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    // Identification runs only on the first show, not on later ones.
    if (m_shown)
        return;
    m_shown = true;
    // A document that has not met its controller yet finds out what answers on its port.
    velquist::CTarn3Doc& doc = *m_frame.document();
    // Only a document that has a port number and is still in the NoPort state is identified.
    if (doc.ConnectionState() != velquist::CTarn3Doc::NoPort || doc.Port() == 0)
        return;
    const int model = doc.Model();
    velquist::DeviceConnection(doc, m_frame.services().ports).Identify(false);
    // Other views are refreshed only when identification changed the connection state or the
    // model, for instance when a display terminal answered.
    if (doc.ConnectionState() != velquist::CTarn3Doc::NoPort || doc.Model() != model)
        doc.UpdateAllViews();
}

void CDirectoryView::keyPressEvent(QKeyEvent* event)
{
    // Tab and Shift+Tab move focus to the frame's other pane instead of moving within the tree.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        m_frame.FocusOtherPane(this);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CDirectoryView::contextMenuEvent(QContextMenuEvent* event)
{
    // Right-clicking an item first makes it current, so Copy and Paste act on the item under the
    // pointer.
    if (QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPos())))
        setCurrentItem(item);
    QMenu menu(this);
    QAction* copy = menu.addAction("&Copy");
    QAction* paste = menu.addAction("&Paste");
    copy->setEnabled(CanCopy());
    paste->setEnabled(CanPaste());
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == copy)
        Copy();
    else if (chosen == paste)
        Paste();
}

QPixmap CDirectoryView::dragPixmap(const QTreeWidgetItem* item) const
{
    const QFontMetrics fm(font());
    const QString text = item->text(0);
    const int height = std::max(fm.height(), TreeImages::kSize) + 2;
    // Width is the icon, a 6-pixel gap, the text and a 4-pixel margin; height is the taller of the
    // text and the icon, plus 2.
    QPixmap pm(TreeImages::kSize + 6 + fm.horizontalAdvance(text) + 4, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setOpacity(0.8);
    p.drawPixmap(0, (height - TreeImages::kSize) / 2, item->icon(0).pixmap(TreeImages::kSize));
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(TreeImages::kSize + 6, 0, pm.width(), height), Qt::AlignVCenter | Qt::AlignLeft, text);
    return pm;
}

void CDirectoryView::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(MimeDataFor(item));
    drag->setPixmap(dragPixmap(item));
    drag->setHotSpot(QPoint(TreeImages::kSize / 2, TreeImages::kSize / 2));
    // Only a copy is offered, so the source tree never loses its values.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void CDirectoryView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!ValueMimeData::HasRecords(event->mimeData())) {
        event->ignore();
        return;
    }
    // Calls the frame's Activate as soon as records enter; data without records is ignored.
    m_frame.Activate();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CDirectoryView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    setDropTarget(item);
    if (item) {
        // Scrolling to the neighbours of the hovered item lets a drag reach rows beyond the
        // visible edge.
        if (QTreeWidgetItem* above = itemAbove(item))
            scrollToItem(above);
        if (QTreeWidgetItem* below = itemBelow(item))
            scrollToItem(below);
    }
    // The hover timer restarts only when the pointer moves to another item, so resting on one item
    // lets it run out and expand that item.
    if (item != m_hoverItem) {
        m_hoverItem = item;
        if (item)
            m_hoverTimer.start();
        else
            m_hoverTimer.stop();
    }
    // Accepting or ignoring on every move updates the cursor for each item the drag passes over.
    if (AcceptsDrop(event->mimeData(), item)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void CDirectoryView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(nullptr);
    m_hoverItem = nullptr;
    m_hoverTimer.stop();
    event->accept();
}

void CDirectoryView::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // Drag state is reset before the values are applied, so a refusal message does not leave a row
    // highlighted.
    setDropTarget(nullptr);
    m_hoverItem = nullptr;
    m_hoverTimer.stop();
    if (!AcceptsDrop(event->mimeData(), item)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    ApplyTo(item, event->mimeData(), true);
}

void CDirectoryView::setDropTarget(QTreeWidgetItem* item)
{
    if (item == m_dropTarget)
        return;
    QTreeWidgetItem* old = m_dropTarget;
    m_dropTarget = item;
    // Repaints only the old and the new rows, so the highlight moves without repainting the whole
    // tree.
    for (QTreeWidgetItem* changed : {old, item})
        if (changed)
            viewport()->update(visualItemRect(changed));
}

void CDirectoryView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The drop target is drawn as if selected and active, in place of a drop indicator line.
    if (m_dropTarget && index == indexFromItem(m_dropTarget)) {
        QStyleOptionViewItem highlighted = option;
        highlighted.state |= QStyle::State_Selected | QStyle::State_Active;
        QTreeWidget::drawRow(painter, highlighted, index);
        return;
    }
    QTreeWidget::drawRow(painter, option, index);
}
