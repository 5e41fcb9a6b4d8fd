/*
 * Shows the differing rows of a ConfigComparison in a list, one item per row that differs, and
 * each item keeps its row's index so the filter, copy and double-click handlers can find the row
 * again. The constructor builds the directory filter from the places of the differing rows, then
 * fill adds the items; the dialog deletes itself when closed. SetDirectoryFilter hides items
 * rather than rebuilding the list, so ListText skips hidden items to copy only what is shown.
 */
#include "views/CCompareWnd.h"

#include "text/CharacterSet.h"
#include "views/CSplitterFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using velquist::ConfigComparison;

namespace {

// The role under which each item stores its index into m_comparison.Rows(); it sits above
// Qt::UserRole.
constexpr int kRowRole = Qt::UserRole + 1;

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

} // namespace

CCompareWnd::CCompareWnd(ConfigComparison comparison, const QString& firstName, const QString& secondName,
                         std::pair<int, int> codePages, CSplitterFrame* frame, QWidget* parent)
    : QDialog(parent), m_comparison(std::move(comparison)), m_codePages(codePages), m_frame(frame)
{
    setWindowTitle("Compare " + firstName + " With " + secondName);
    // Qt deletes the dialog when the user closes it, so no caller has to.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(fromStd(m_comparison.SummaryText(firstName.toStdString(), secondName.toStdString())));
    m_summary->setObjectName("Summary");
    layout->addWidget(m_summary);

    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel("&Directory:");
    m_filter = new QComboBox;
    m_filter->setObjectName("DirectoryFilter");
    filterLabel->setBuddy(m_filter);
    m_filter->addItem(kAllDirectories);
    // Each place is added once, in the order its first differing row appears, after the
    // all-directories entry at index 0.
    for (const auto& row : m_comparison.Rows())
        if (row.Differs() && m_filter->findText(fromStd(row.where.place)) < 0)
            m_filter->addItem(fromStd(row.where.place));
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter);
    filterRow->addStretch();
    layout->addLayout(filterRow);

    m_list = new QTreeWidget;
    m_list->setObjectName("Differences");
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->setHeaderLabels({"Directory", "Code", firstName, secondName, "Level"});
    layout->addWidget(m_list, 1);

    m_note = new QLabel;
    m_note->setObjectName("Note");
    layout->addWidget(m_note);

    auto* buttons = new QDialogButtonBox;
    QPushButton* copy = buttons->addButton("&Copy", QDialogButtonBox::ActionRole);
    copy->setObjectName("CopyButton");
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);

    connect(copy, &QPushButton::clicked, this, &CCompareWnd::CopyList);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // Picking a place in the combo box filters the list; SetDirectoryFilter also sets the combo
    // box when it is called directly.
    connect(m_filter, &QComboBox::currentTextChanged, this, &CCompareWnd::SetDirectoryFilter);
    // A double click and Enter (activation) both select the item's code in the configuration
    // window.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ShowInFrame(item); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { ShowInFrame(item); });

    fill();
    resize(900, 420);
}

void CCompareWnd::fill()
{
    const auto& rows = m_comparison.Rows();
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ConfigComparison::Row& row = rows[i];
        if (!row.Differs())
            continue;
        auto* item = new QTreeWidgetItem;
        // The index i is stored rather than a pointer, and rowOf checks it against the row count
        // before use.
        item->setData(DirectoryColumn, kRowRole, qulonglong(i));
        item->setText(DirectoryColumn, fromStd(row.where.Group()));
        // Code names are decoded with code page 0, while the values use each configuration's own
        // code page.
        item->setText(CodeColumn, fromStd(velquist::CharacterSet::DecodeToUtf8(0, row.where.name)));
        const bool onlySecond = row.presence == ConfigComparison::Presence::OnlySecond;
        const bool onlyFirst = row.presence == ConfigComparison::Presence::OnlyFirst;
        // A row present only in the second configuration has no first value, and the reverse holds
        // for the second column.
        item->setText(FirstColumn, onlySecond
                                       ? "(missing)"
                                       : fromStd(velquist::CharacterSet::DecodeToUtf8(m_codePages.first, row.first)));
        item->setText(SecondColumn,
                      onlyFirst ? "(missing)"
                                : fromStd(velquist::CharacterSet::DecodeToUtf8(m_codePages.second, row.second)));
        if (row.levelDiffers)
            item->setText(LevelColumn, fromStd(ConfigComparison::LevelText(row.firstLevel) + " -> " +
                                               ConfigComparison::LevelText(row.secondLevel)));
        // What changed stands out: the value cells of a changed value, the level of a level.
        QFont bold = m_list->font();
        bold.setBold(true);
        if (row.valueDiffers || onlyFirst || onlySecond) {
            item->setFont(FirstColumn, bold);
            item->setFont(SecondColumn, bold);
        }
        items << item;
    }
    m_list->addTopLevelItems(items);
    // Changed values are bold, wider than the plain text the contents are measured with.
    for (int c = 0; c < m_list->columnCount(); ++c) {
        m_list->resizeColumnToContents(c);
        m_list->setColumnWidth(c, m_list->columnWidth(c) + 16);
    }
    // Room for the headers of the value columns too (the files' names).
    for (int c : {FirstColumn, SecondColumn})
        m_list->setColumnWidth(
            c, std::max(m_list->columnWidth(c),
                        m_list->header()->fontMetrics().horizontalAdvance(m_list->headerItem()->text(c)) + 24));
    // Selects the first difference so keyboard navigation starts there; the list is empty when no
    // row differs.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

const ConfigComparison::Row* CCompareWnd::rowOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const auto i = std::size_t(item->data(DirectoryColumn, kRowRole).toULongLong());
    return i < m_comparison.Rows().size() ? &m_comparison.Rows()[i] : nullptr;
}

QString CCompareWnd::ListText() const
{
    QString text;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->isHidden())
            continue;
        const auto* row = rowOf(item);
        if (!row)
            continue;
        // As diff prints it (ConfigComparison::Line), from the cells with their code pages.
        QString change;
        // Example: a value changed from 5 to 7 gives "5 -> 7", and a row only in the first file
        // gives its value followed by "-> (missing)". When the level also changed, ", level " and
        // the level cell follow; a level-only change gives just "level " and the level cell.
        if (row->presence != ConfigComparison::Presence::Both || row->valueDiffers)
            change = item->text(FirstColumn) + " -> " + item->text(SecondColumn);
        else if (!row->levelDiffers)
            change = item->text(FirstColumn);
        if (row->levelDiffers)
            change += (change.isEmpty() ? "" : ", ") + QString("level ") + item->text(LevelColumn);
        text += item->text(DirectoryColumn) + " " + item->text(CodeColumn) + ": " + change + "\n";
    }
    return text;
}

void CCompareWnd::CopyList() const { QApplication::clipboard()->setText(ListText()); }

void CCompareWnd::SetDirectoryFilter(const QString& place)
{
    // Items without a row are hidden under any single place and shown only under all directories.
    const bool all = place == kAllDirectories;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const auto* row = rowOf(item);
        item->setHidden(!all && (!row || fromStd(row->where.place) != place));
    }
    // Sets the text only when it differs, so the currentTextChanged connection does not call this
    // method a second time.
    if (m_filter->currentText() != place)
        m_filter->setCurrentText(place);
}

void CCompareWnd::ShowInFrame(const QTreeWidgetItem* item)
{
    const auto* row = rowOf(item);
    // m_frame is a QPointer, so it is null once the configuration window has been destroyed.
    if (!row || !m_frame)
        return;
    const bool shown = m_frame->SelectCode(row->where);
    // On success the note is cleared; otherwise it names the code and the window, with the "[*]"
    // modified marker removed from the title.
    m_note->setText(shown ? QString()
                          : fromStd(row->where.Group() + " " + row->where.name) + " is not shown in " +
                                m_frame->windowTitle().remove("[*]") + ": not in its arm layout or definitions.");
}

QString CCompareWnd::NoteText() const { return m_note->text(); }
