/*
 * Shows the records of the selected section as rows (name, value, comments and, when the setting
 * is on, security level) and lets the person edit them. OnUpdate copies the frame's selection, and
 * Fill rebuilds the rows; each row keeps its CParam pointer in the id column. Editing runs a
 * factory-made dialog through dialogRunner and commits through ParamEditFlow, then refreshes the
 * matching rows and marks the document modified. Column widths are sized once from stored settings
 * or contents, grown while none are stored, and saved when a header drag ends. The find dialog
 * walks the directory's records and moves both the tree and this list to a match.
 */
#include "views/CParamListView.h"

#include "app/AppServices.h"
#include "app/CFindDialog.h"
#include "app/DisplayFonts.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/ParamValidation.h"
#include "platform/ProfileFile.h"
#include "text/CharacterSet.h"
#include "ui/Ui.h"
#include "views/CDirectoryView.h"
#include "views/CParamEditDlg.h"
#include "views/CSplitterFrame.h"
#include "views/ParamEditDlgFactory.h"
#include "views/ParamEditFlow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

#include <memory>

using velquist::CDirectory;
using velquist::CParam;
using velquist::ParamEditFlow;

namespace {

// Item data role on the id column that holds the row's CParam pointer as a quintptr.
constexpr int kParamRole = Qt::UserRole;
constexpr int kDisplayTerminalModel = velquist::CTarn3Doc::kDisplayTerminalModel;
// Settings section for this view's column widths; ShowsLevels reads the same section, with the
// name spelled out.
constexpr const char* kViewSection = "ParamView";
// Widths before the first showing, and limits of a column sized to its contents.
constexpr int kDefaultWidths[] = {180, 180, 100, 120};
// contentsWidth clamps every measured width into 60..480 pixels.
constexpr int kMinContentsWidth = 60;
constexpr int kMaxContentsWidth = 480;

// The section every list showed last, so that moving between equivalent sections (Meter 1
// and Meter 2 of the same block, or two recipes) keeps the focused row.
struct LastShown {
    int type = -1;
    int section = -1;
};
// Shared by every list view; ResetLastShown puts both fields back to -1.
LastShown g_lastShown;

QString definitionText(const std::string& text)
{
    // Definition names and comments are decoded with code page 0.
    return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(0, text));
}

} // namespace

CParamListView::CParamListView(CSplitterFrame& frame, QWidget* parent) : QTreeWidget(parent), m_frame(frame)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    // The last column takes the room left over, so the header has no bare end.
    header()->setStretchLastSection(true);
    setProperty("helpContext", kHelpContext);
    // By default the dialog runs modally; because dialogRunner is replaceable, a caller can supply
    // the result without a modal loop.
    dialogRunner = [](CParamEditDlg& dlg) { return dlg.exec(); };
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { EditRow(row); });
    // Only a width the person sets with the mouse on the header counts (the last column also
    // changes with the window); it is saved when the drag ends, not at every step of it.
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (m_headerPressed && !m_sizingColumns)
            m_widthsChanged = true;
    });
    // The filter on the header viewport tracks mouse press and release, which is how resizes made
    // by the person are told apart from others.
    header()->viewport()->installEventFilter(this);

    // Until the tree says otherwise: the first section of the first directory.
    const velquist::CTarn3Doc& doc = *m_frame.document();
    // A document without directories leaves m_directory and m_section null, so the list starts
    // empty.
    if (!doc.Directories().empty()) {
        m_directory = doc.Directories().front().get();
        const auto sections = m_directory->Sections();
        m_section = sections.empty() ? nullptr : sections.front();
    }
    setColumns();
}

CParamListView::~CParamListView()
{
    // Widths that were changed but not yet saved, for example when the view closes during a header
    // drag, are written here.
    if (m_widthsChanged)
        SaveColumnWidths();
}

void CParamListView::ResetLastShown() { g_lastShown = {}; }

bool CParamListView::ShowsLevels() const
{
    // The setting is read on each call, so a changed setting adds or drops the level column at the
    // next Fill.
    return m_frame.services().settings.GetInt("ParamView", "ShowSecLvl", 0) != 0;
}

void CParamListView::setColumns()
{
    QStringList labels{"ID  Description", "Value", "Comments"};
    if (ShowsLevels())
        labels << "Sec. Lvl";
    const int before = columnCount();
    // When the column count is unchanged, nothing is done and the existing widths stay.
    if (before == labels.size())
        return;
    // Guards the sectionResized handler, so that these widths set by the code are not taken as the
    // person's.
    m_sizingColumns = true;
    setColumnCount(int(labels.size()));
    setHeaderLabels(labels);
    // Once sized, the columns keep their widths; a column added later takes its stored or
    // its default width.
    const QList<int> stored = storedWidths();
    // Before SizeColumns has run, every column gets its default width; after it, only columns past
    // the old count are set. For example, turning levels on goes from 3 to 4 columns, and only
    // column 3 gets its stored width or 120.
    for (int c = m_columnsSized ? before : 0; c < columnCount(); ++c)
        setColumnWidth(c, c < stored.size() ? stored[c] : kDefaultWidths[c]);
    m_sizingColumns = false;
}

QList<int> CParamListView::storedWidths() const
{
    QList<int> widths;
    // Stored widths are ignored until the columns have first been sized, so the defaults apply
    // before the first showing.
    if (!m_columnsSized)
        return widths;
    const std::string text = m_frame.services().settings.GetString(kViewSection, kWidthsKey, "");
    for (const QString& part : QString::fromStdString(text).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        // One bad entry, either not a number or outside 10..4000, discards the whole list, and
        // callers fall back to default or contents widths.
        if (!ok || width < 10 || width > 4000)
            return {};
        widths << width;
    }
    // Fewer entries than columns is allowed; the columns without an entry use their fallback
    // width.
    return widths;
}

int CParamListView::contentsWidth(int column) const
{
    // Every row counts, not only those on screen: the longest description decides.
    int widest = header()->sectionSizeHint(column);
    // Room for the focus frame on both sides, plus 12 pixels of padding.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = topLevelItem(i);
        // Each row's own font is measured, because text records use a display font in the value
        // column.
        const QFontMetrics metrics(row->font(column));
        widest = std::max(widest, metrics.horizontalAdvance(row->text(column)) + margin);
    }
    return std::clamp(widest, kMinContentsWidth, kMaxContentsWidth);
}

void CParamListView::SizeColumns()
{
    // Sizing is marked done first, so that storedWidths then reads the settings.
    m_columnsSized = true;
    m_sizingColumns = true;
    const QList<int> stored = storedWidths();
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, c < stored.size() ? stored[c] : contentsWidth(c));
    m_sizingColumns = false;
}

void CParamListView::growColumns()
{
    // Until the person sets widths, a section with longer texts widens a column; none shrinks,
    // so that the columns do not jump from one section to the next.
    m_sizingColumns = true;
    // The last column stretches to fill the header, so it is left out.
    for (int c = 0; c + 1 < columnCount(); ++c)
        if (const int wanted = contentsWidth(c); wanted > columnWidth(c))
            setColumnWidth(c, wanted);
    m_sizingColumns = false;
}

void CParamListView::SaveColumnWidths()
{
    QStringList widths;
    for (int c = 0; c < columnCount(); ++c)
        widths << QString::number(columnWidth(c));
    // Saved as a comma-separated list in column order, which is the format storedWidths parses.
    m_frame.services().settings.WriteString(kViewSection, kWidthsKey, widths.join(',').toStdString());
    m_widthsChanged = false;
}

void CParamListView::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    // The first showing with rows sizes the columns; an empty list waits until Fill adds rows
    // while the view is visible.
    if (!m_columnsSized && topLevelItemCount() > 0)
        SizeColumns();
}

bool CParamListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header()->viewport()) {
        // A double-click also counts as a press.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_headerPressed = true;
        if (event->type() == QEvent::MouseButtonRelease) {
            m_headerPressed = false;
            // A release ends the drag, and any width changed during it is saved once.
            if (m_widthsChanged)
                SaveColumnWidths();
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void CParamListView::OnUpdate()
{
    const CSplitterFrame::Selection& s = m_frame.selection();
    // Only a change of section, instance or arm takes over the new selection; the directory is
    // taken along with them.
    if (s.section != m_section || s.instance != m_instance || s.arm != m_arm) {
        m_directory = s.directory;
        m_section = s.section;
        m_instance = s.instance;
        m_arm = s.arm;
    }
    // Rows are refilled on every update, also when the selection is unchanged, so that changed
    // values show.
    Fill();
}

int CParamListView::ValueIndex() const
{
    if (!m_directory)
        return 0;
    // Which of the record's stored values this list shows, derived from the directory, instance
    // and arm; 0 when there is no directory.
    return ParamEditFlow::ValueIndex({m_directory, nullptr, m_instance, m_arm});
}

void CParamListView::Fill()
{
    const velquist::CTarn3Doc& doc = *m_frame.document();
    setColumns();
    // Position of the focused row before clearing, kept for when the new section is equivalent.
    const int focused = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;

    // Painting is held off while the rows are cleared and added in one batch.
    setUpdatesEnabled(false);
    clear();
    if (m_section) {
        QList<QTreeWidgetItem*> rows;
        for (CParam* p : m_section->Records()) {
            auto* row = new QTreeWidgetItem;
            row->setData(IdColumn, kParamRole, QVariant::fromValue(quintptr(p)));
            fillRow(row, *p);
            rows << row;
        }
        addTopLevelItems(rows);
    }
    setUpdatesEnabled(true);

    const int type = m_directory ? m_directory->Type() : -1;
    const int sectionIndex = m_section ? m_section->Index() : -1;
    // Equivalent means the same directory type and the same section index, or any two recipes. For
    // example, moving from Meter 1's section 2 to Meter 2's section 2 keeps the focused row, while
    // a different index starts at row 0.
    const bool equivalent =
        type == g_lastShown.type && (sectionIndex == g_lastShown.section || type == CDirectory::Recipe);
    // A remembered row past the end of the new list falls back to row 0.
    int row = equivalent && focused >= 0 && focused < topLevelItemCount() ? focused : 0;
    // For an empty section topLevelItem returns null, and nothing is selected.
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        scrollToItem(item);
    }
    g_lastShown = {type, sectionIndex};
    // The whole list is disabled for the display terminal model.
    setEnabled(doc.Model() != kDisplayTerminalModel);
    // The first sizing needs rows and a visible view; once sized, columns only grow, and only
    // while no widths are stored.
    if (!m_columnsSized && isVisible() && topLevelItemCount() > 0)
        SizeColumns();
    else if (m_columnsSized && storedWidths().isEmpty())
        growColumns();
}

void CParamListView::fillRow(QTreeWidgetItem* row, const CParam& p)
{
    const velquist::CTarn3Doc& doc = *m_frame.document();
    row->setText(IdColumn, definitionText(p.name));
    row->setText(ValueColumn, valueText(p));
    if (p.IsText()) {
        // Text records draw their value in the code page's display font, at the list's own point
        // size.
        QFont font = DisplayFonts::Font(doc.CodePage());
        font.setPointSizeF(this->font().pointSizeF());
        row->setFont(ValueColumn, font);
    }
    row->setText(CommentsColumn, definitionText(p.ApplicabilityText()));
    if (columnCount() > LevelColumn)
        row->setText(LevelColumn, p.securityLevel < 0 ? QStringLiteral("N/A") : QString::number(p.securityLevel + 1));
}

QString CParamListView::valueText(const CParam& p) const
{
    const auto index = std::size_t(ValueIndex());
    // Option-list records show what is stored: the number with its option text.
    const std::string value = p.HasOptions() ? p.Value(index) : p.DisplayValue(index);
    // Text values are decoded with the document's code page; all other values, like definition
    // texts, with page 0.
    if (p.IsText())
        return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(m_frame.document()->CodePage(), value));
    return definitionText(value);
}

CParam* CParamListView::ParamOf(const QTreeWidgetItem* row) const
{
    // Reads back the pointer Fill stored; a null row gives null.
    return row ? reinterpret_cast<CParam*>(row->data(IdColumn, kParamRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* CParamListView::RowOf(int code) const
{
    // Searches by code among the shown rows only; it returns null when the code is not in this
    // section.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (const CParam* p = ParamOf(topLevelItem(i)); p && p->code == code)
            return topLevelItem(i);
    return nullptr;
}

bool CParamListView::EditParam(CParam& param)
{
    velquist::CTarn3Doc& doc = *m_frame.document();
    AppServices& services = m_frame.services();
    const ParamEditFlow::Target target{m_directory, &param, m_instance, m_arm};
    // Clock codes are not edited here: a message is shown and true is returned, so EditRow still
    // refreshes the rows and marks the document modified.
    if (ParamEditFlow::IsClockCode(target)) {
        services.ui.MessageBox(ParamEditFlow::kClockMessage);
        return true;
    }

    // Derived from the same target that Commit later receives, so the dialog shows the value slot
    // that is written.
    const int index = ParamEditFlow::ValueIndex(target);
    CParamEditDlg::Setup setup;
    setup.param = &param;
    setup.valueIndex = index;
    setup.title = velquist::ParamValidation::DialogTitle(m_directory->DisplayName(), param.code, param.name,
                                                         m_directory->PerInstanceSections());
    setup.currentValue = param.Value(std::size_t(index));
    setup.description = param.description;
    setup.hint = param.RangeHint();
    setup.securityLevel = param.securityLevel;
    setup.helpContext = velquist::ParamValidation::HelpContext(m_directory->Type(), param.code);
    setup.levelFixed = ParamEditFlow::LevelFixed(target);
    if (param.IsText())
        setup.textFont = DisplayFonts::Font(doc.CodePage());
    setup.codePage = doc.CodePage();
    setup.ui = &services.ui;

    // The factory picks the dialog class by directory type and code; the unique_ptr deletes the
    // dialog after use, whether it was accepted or not.
    std::unique_ptr<CParamEditDlg> dlg(ParamEditDlgFactory::Create(m_directory->Type(), param.code, setup, this));
    // Help requests go to the application's help with the dialog's context; the lambda holds
    // services by reference while the dialog lives in this call.
    connect(dlg.get(), &CParamEditDlg::helpRequested, this, [&services](int context) { services.showHelp(context); });
    // Cancel leaves the record untouched and returns false.
    if (dialogRunner(*dlg) != QDialog::Accepted)
        return false;
    // Commit receives the value bytes and the level (-1 for none), and its result is this method's
    // result.
    return ParamEditFlow::Commit(doc, services.ports, target, dlg->NewValue(), dlg->NewLevel());
}

void CParamListView::EditRow(QTreeWidgetItem* row)
{
    CParam* param = ParamOf(row);
    // A missing record, a missing directory, a cancel or a failed commit stops here without
    // marking the document.
    if (!param || !m_directory || !EditParam(*param))
        return;
    // The rows may have been refilled while the dialog was open.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (ParamOf(topLevelItem(i)) == param)
            fillRow(topLevelItem(i), *param);
    m_frame.document()->SetModifiedFlag();
    // Other views are told only after the document is marked modified.
    m_frame.UpdateOtherViews();
}

void CParamListView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter edits the focused row; the key is consumed even when no row is focused.
        if (currentItem())
            EditRow(currentItem());
        return;
    case Qt::Key_Tab:
    // Tab and Backtab never move between rows: focus goes to the other pane.
    case Qt::Key_Backtab: m_frame.FocusOtherPane(this); return;
    default: QTreeWidget::keyPressEvent(event);
    }
}

// --- Search ------------------------------------------------------------------------------------

void CParamListView::OnFind()
{
    // The find dialog is created once, parented to this list, and reused after that.
    if (!m_find) {
        m_find = new CFindDialog(this);
        connect(m_find, &CFindDialog::findRequest, this, &CParamListView::onFindRequest);
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void CParamListView::onFindRequest(int request, CFindDialog* dialog)
{
    // The Created notice carries no search, and with no directory there is nothing to search.
    if (request == CFindDialog::Created || !m_directory)
        return;
    // The codes in list order: every section of the directory, or the shown recipe alone
    // (the other recipes hold other values of the same codes).
    struct Place {
        velquist::CSubdirectory* section;
        CParam* param;
    };
    std::vector<Place> places;
    // Without a shown section, a per-instance directory is also searched across all of its
    // sections.
    const auto sections = m_directory->PerInstanceSections() && m_section
                              ? std::vector<velquist::CSubdirectory*>{m_section}
                              : m_directory->Sections();
    for (velquist::CSubdirectory* section : sections)
        for (CParam* p : section->Records())
            places.push_back({section, p});
    const int count = int(places.size());
    // Linear search for a record's position in places; -1 when it is not there.
    auto indexOf = [&](const CParam* p) {
        for (int i = 0; i < count; ++i)
            if (places[std::size_t(i)].param == p)
                return i;
        return -1;
    };

    const bool forward = dialog->Forward();
    const int step = forward ? 1 : -1;
    // By default the search starts at the first place going forward and the last going backward;
    // with no places the start is -1, so the loop does not run.
    int start = forward ? 0 : count - 1;
    if (request == CFindDialog::FindFromCursor) {
        // From the cursor, the focused row itself is tested first.
        if (const int at = indexOf(ParamOf(currentItem())); at >= 0)
            start = at;
    } else if (request == CFindDialog::FindNext) {
        // FindNext starts one step past the last hit, so the same record is not found again; when
        // the last hit is no longer listed, it starts as a new search does.
        if (const int at = indexOf(m_lastFound); at >= 0)
            start = at + step;
    }

    const QString text = dialog->SearchText();
    const bool ignoreCase = dialog->IgnoreCase();
    // There is no wrap-around: the search stops at either end, and a match in either the name or
    // the shown value counts.
    for (int i = start; i >= 0 && i < count; i += step) {
        const Place& place = places[std::size_t(i)];
        if (CFindDialog::FindText(definitionText(place.param->name), text, ignoreCase) ||
            CFindDialog::FindText(valueText(*place.param), text, ignoreCase)) {
            showFound(place.section, place.param);
            return;
        }
    }
    m_frame.services().ui.MessageBox("Text Not Found");
}

void CParamListView::showFound(velquist::CSubdirectory* section, CParam* param)
{
    // Remembered so that FindNext continues from this record.
    m_lastFound = param;
    // A hit in another section first selects that section in the directory tree, which refills
    // this list with its rows.
    if (section != m_section) {
        CDirectoryView* tree = m_frame.directoryView();
        if (QTreeWidgetItem* item = tree->FindItem(m_directory, section, m_arm))
            tree->setCurrentItem(item); // the frame then shows the section here
    }
    // The row is looked up by pointer after any refill; when none matches, nothing is selected.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (ParamOf(topLevelItem(i)) == param) {
            setCurrentItem(topLevelItem(i));
            scrollToItem(topLevelItem(i));
            return;
        }
}
