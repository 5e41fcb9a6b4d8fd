/*
 * Lets a person pick one catalogue data item and builds its reference key. The constructor builds
 * a tree that fill() fills once. It has one top-level node per group, in ascending group number,
 * holding the items that ShowsItem admits, and each leaf stores a pointer to its catalogue record.
 * Changing the current node runs onCurrentChanged, which sets m_item and reshapes the offset and
 * arm spin boxes for that item. Key() then combines the item with those two fields through KeyFor.
 * Search walks the leaves in a cycle from the current one, and accept refuses while a group node
 * is current.
 */
#include "views/CRegisterBrowseDlg.h"

#include "model/CParam.h"
#include "model/DataItemCatalogue.h"
#include "ui/Ui.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

using velquist::CParam;
using velquist::DataItemCatalogue;

namespace {

// Tree items carry their catalogue record.
constexpr int kItemRole = Qt::UserRole + 1;

// Null for a null node and for a group node, which stores nothing under kItemRole. The pointer
// refers into the catalogue, so the catalogue must outlive the dialog.
const CParam* itemOf(const QTreeWidgetItem* node)
{
    return node ? static_cast<const CParam*>(node->data(0, kItemRole).value<const void*>()) : nullptr;
}

// Codes of the system group below this are set-up values, not data items.
constexpr int kFirstSystemDataCode = 602;

} // namespace

CRegisterBrowseDlg::CRegisterBrowseDlg(const DataItemCatalogue& catalogue, velquist::Ui& ui, int armCount,
                                       bool numericOnly, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_ui(ui), m_armCount(armCount)
{
    setWindowTitle("Select Data Item");
    auto* layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(420, 360);
    layout->addWidget(m_tree);

    auto* fields = new QGridLayout;
    m_offsetLabel = new QLabel("No Offset Used", this);
    m_offset = new QSpinBox(this);
    m_offsetLabel->setBuddy(m_offset);
    fields->addWidget(new QLabel("Offset:", this), 0, 0);
    fields->addWidget(m_offset, 0, 1);
    fields->addWidget(m_offsetLabel, 0, 2);
    m_armLabel = new QLabel("Arm:", this);
    m_arm = new QSpinBox(this);
    // The spin box keeps a valid range of 1..1 even when armCount is 0; the field is then hidden
    // just below.
    m_arm->setRange(1, std::max(1, armCount));
    fields->addWidget(m_armLabel, 1, 0);
    fields->addWidget(m_arm, 1, 1);
    fields->setColumnStretch(2, 1);
    m_armLabel->setVisible(armCount > 0);
    m_arm->setVisible(armCount > 0);
    layout->addLayout(fields);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* search = buttons->addButton("&Search...", QDialogButtonBox::ActionRole);
    connect(search, &QPushButton::clicked, this, &CRegisterBrowseDlg::onSearch);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRegisterBrowseDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    fill(numericOnly);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { onCurrentChanged(current); });
    // Double clicking a group node only expands or collapses it; only a leaf with a record accepts
    // the dialog.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        if (itemOf(node))
            accept();
    });
    // With no item, onCurrentChanged puts the fields in their empty state: offset 0..0 with "No
    // Offset Used", arm 1 and disabled.
    SelectItem(nullptr);
}

bool CRegisterBrowseDlg::ShowsGroup(int group)
{
    // The system display levels and the command groups are not values to use.
    switch (group) {
    case 5:
    case 30:
    case 31:
    case 33:
    case 35:
    case 36: return false;
    // Any number outside 0..kGroups-1 is refused as well, so items of an unknown group never reach
    // the tree.
    default: return group >= 0 && group < DataItemCatalogue::kGroups;
    }
}

bool CRegisterBrowseDlg::ShowsItem(const CParam& item, bool numericOnly)
{
    if (!ShowsGroup(item.group))
        return false;
    // Group 0 offers only its codes from 602 up.
    if (item.group == 0 && item.code < kFirstSystemDataCode)
        return false;
    return !(numericOnly && item.IsText());
}

QString CRegisterBrowseDlg::OffsetName(int group)
{
    // The view need not end in a null character, so its size is passed explicitly.
    const std::string_view name = velquist::DataItemCatalogue::OffsetName(group);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

std::uint32_t CRegisterBrowseDlg::KeyFor(const CParam& item, int element, int arm, int armCount)
{
    // An item without elements always gets element 0, and one with elements gets at least 1.
    // Example: elements 4, element 0, arm 3, armCount 2 gives element 1 and arm field 2.
    element = item.elements == 0 ? 0 : std::max(element, 1);
    // Without arms the arm field is 0, whatever arm holds.
    const int armField = armCount > 0 ? std::max(arm, 1) - 1 : 0;
    return DataItemCatalogue::MakeKey(armField, item.type, item.group, item.ordinal, element);
}

void CRegisterBrowseDlg::fill(bool numericOnly)
{
    // Groups in their catalogue order, items by name within a group as the file lists them.
    std::map<int, QTreeWidgetItem*> groups;
    for (const auto& item : m_catalogue.items()) {
        if (!ShowsItem(*item, numericOnly))
            continue;
        // A reference to the map slot: the first item of a group creates the group node and later
        // items reuse it. Iterating the map then adds the groups in ascending number.
        QTreeWidgetItem*& group = groups[item->group];
        if (!group) {
            group = new QTreeWidgetItem;
            group->setText(0, QString::fromUtf8(DataItemCatalogue::GroupName(item->group)));
        }
        auto* node = new QTreeWidgetItem(group);
        node->setText(0, QString::fromStdString(item->name));
        node->setData(0, kItemRole, QVariant::fromValue(static_cast<const void*>(item.get())));
    }
    // The group nodes are created without a parent and pass to the tree only here.
    for (auto& [number, group] : groups)
        m_tree->addTopLevelItem(group);
}

void CRegisterBrowseDlg::SelectItem(const CParam* item)
{
    if (item) {
        for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = m_tree->topLevelItem(g);
            for (int i = 0; i < group->childCount(); ++i)
                if (itemOf(group->child(i)) == item) {
                    // setCurrentItem emits currentItemChanged, which runs onCurrentChanged.
                    m_tree->setCurrentItem(group->child(i)); // fills the fields
                    return;
                }
        }
    }
    // Reached for a null item or one not in the tree, so the fields are reset to the empty state.
    onCurrentChanged(nullptr);
}

void CRegisterBrowseDlg::onCurrentChanged(QTreeWidgetItem* current)
{
    m_item = itemOf(current);
    const int elements = m_item ? m_item->elements : 0;
    const QString name = m_item ? OffsetName(m_item->group) : QString();
    if (elements == 0) {
        m_offsetLabel->setText("No Offset Used");
        m_offset->setRange(0, 0);
        m_offset->setValue(0);
    } else if (elements == 1) {
        m_offsetLabel->setText(name + ":");
        m_offset->setRange(1, 1);
        m_offset->setValue(1);
    } else {
        // The range starts at 0, but the value is clamped into 1..elements, keeping the previous
        // value when it fits. For example, 7 shown before and an item with 4 elements gives 4.
        // KeyFor turns a typed 0 into 1.
        m_offsetLabel->setText(QString("%1: (%2 - %3)").arg(name).arg(1).arg(elements));
        m_offset->setRange(0, elements);
        m_offset->setValue(std::clamp(m_offset->value(), 1, elements));
    }
    m_offset->setEnabled(elements > 1);
    const bool perArm = m_item && DataItemCatalogue::GroupIsPerArm(m_item->group);
    // Items that are not per arm get arm 1, which KeyFor turns into arm field 0.
    if (!perArm)
        m_arm->setValue(1);
    m_arm->setEnabled(perArm);
}

std::uint32_t CRegisterBrowseDlg::Key() const
{
    return m_item ? KeyFor(*m_item, m_offset->value(), m_arm->value(), m_armCount) : 0;
}

bool CRegisterBrowseDlg::Search(const QString& text)
{
    // Every item in tree order, starting after the current one.
    std::vector<QTreeWidgetItem*> nodes;
    // Stays 0 when no leaf is current, so the search then starts at the first leaf.
    int start = 0;
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = m_tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i) == m_tree->currentItem())
                start = int(nodes.size()) + 1;
            nodes.push_back(group->child(i));
        }
    }
    // An empty text, or a tree without leaves, skips the loop and ends in the not-found message.
    for (std::size_t n = 0; n < nodes.size() && !text.isEmpty(); ++n) {
        QTreeWidgetItem* node = nodes[(std::size_t(start) + n) % nodes.size()];
        if (node->text(0).contains(text, Qt::CaseInsensitive)) {
            m_tree->setCurrentItem(node);
            m_tree->scrollToItem(node);
            return true;
        }
    }
    m_ui.MessageBox(kNotFoundText);
    return false;
}

void CRegisterBrowseDlg::onSearch()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, "Search", "Find the data item named:", QLineEdit::Normal, {}, &ok);
    // Cancel or an empty text does nothing, so no "Text Not Found" appears.
    if (ok && !text.isEmpty())
        Search(text);
}

void CRegisterBrowseDlg::accept()
{
    if (!m_item) {
        // The dialog stays open and the tree gets focus, so a group can never be returned.
        m_tree->setFocus(); // a group is not a data item
        return;
    }
    QDialog::accept();
}
