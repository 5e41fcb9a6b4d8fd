#include "views/CParamListView.h"

#include "app/AppServices.h"
#include "app/DisplayFonts.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/ParamValidation.h"
#include "platform/ProfileFile.h"
#include "text/CharacterSet.h"
#include "ui/Ui.h"
#include "views/CParamEditDlg.h"
#include "views/CSplitterFrame.h"
#include "views/ParamEditDlgFactory.h"
#include "views/ParamEditFlow.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <memory>

using velquist::CDirectory;
using velquist::CParam;
using velquist::ParamEditFlow;

namespace {

constexpr int kParamRole = Qt::UserRole;
constexpr int kDisplayTerminalModel = 8;

// The section every list showed last, so that moving between equivalent sections (Meter 1
// and Meter 2 of the same block, or two recipes) keeps the focused row.
struct LastShown {
    int type = -1;
    int section = -1;
};
LastShown g_lastShown;

QString definitionText(const std::string& text)
{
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
    dialogRunner = [](CParamEditDlg& dlg) { return dlg.exec(); };
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { EditRow(row); });

    // Until the tree says otherwise: the first section of the first directory.
    const velquist::CTarn3Doc& doc = *m_frame.document();
    if (!doc.Directories().empty()) {
        m_directory = doc.Directories().front().get();
        const auto sections = m_directory->Sections();
        m_section = sections.empty() ? nullptr : sections.front();
    }
    setColumns();
}

void CParamListView::ResetLastShown() { g_lastShown = {}; }

bool CParamListView::ShowsLevels() const
{
    return m_frame.services().settings.GetInt("ParamView", "ShowSecLvl", 0) != 0;
}

void CParamListView::setColumns()
{
    QStringList labels{"ID  Description", "Value", "Comments"};
    if (ShowsLevels())
        labels << "Sec. Lvl";
    const bool changed = columnCount() != labels.size();
    setColumnCount(int(labels.size()));
    setHeaderLabels(labels);
    if (changed) {
        static const int widths[] = {180, 180, 100, 120};
        for (int c = 0; c < columnCount(); ++c)
            setColumnWidth(c, widths[c]);
    }
}

void CParamListView::OnUpdate()
{
    const CSplitterFrame::Selection& s = m_frame.selection();
    if (s.section != m_section || s.instance != m_instance || s.arm != m_arm) {
        m_directory = s.directory;
        m_section = s.section;
        m_instance = s.instance;
        m_arm = s.arm;
    }
    Fill();
}

int CParamListView::ValueIndex() const
{
    if (!m_directory)
        return 0;
    return ParamEditFlow::ValueIndex({m_directory, nullptr, m_instance, m_arm});
}

void CParamListView::Fill()
{
    const velquist::CTarn3Doc& doc = *m_frame.document();
    setColumns();
    const int focused = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;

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
    const bool equivalent = type == g_lastShown.type &&
                            (sectionIndex == g_lastShown.section || type == CDirectory::Recipe);
    int row = equivalent && focused >= 0 && focused < topLevelItemCount() ? focused : 0;
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        scrollToItem(item);
    }
    g_lastShown = {type, sectionIndex};
    setEnabled(doc.model != kDisplayTerminalModel);
}

void CParamListView::fillRow(QTreeWidgetItem* row, const CParam& p)
{
    const velquist::CTarn3Doc& doc = *m_frame.document();
    const auto index = std::size_t(ValueIndex());
    row->setText(IdColumn, definitionText(p.name));
    // Option-list records show what is stored: the number with its option text.
    const std::string value = p.HasOptions() ? p.Value(index) : p.DisplayValue(index);
    if (p.IsText()) {
        row->setText(ValueColumn, QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(doc.codePage, value)));
        QFont font = DisplayFonts::Font(doc.codePage);
        font.setPointSizeF(this->font().pointSizeF());
        row->setFont(ValueColumn, font);
    } else {
        row->setText(ValueColumn, definitionText(value));
    }
    row->setText(CommentsColumn, definitionText(p.ApplicabilityText()));
    if (columnCount() > LevelColumn)
        row->setText(LevelColumn, p.securityLevel < 0 ? QStringLiteral("N/A") : QString::number(p.securityLevel + 1));
}

CParam* CParamListView::ParamOf(const QTreeWidgetItem* row) const
{
    return row ? reinterpret_cast<CParam*>(row->data(IdColumn, kParamRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* CParamListView::RowOf(int code) const
{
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
    if (ParamEditFlow::IsClockCode(target)) {
        services.ui.MessageBox(ParamEditFlow::kClockMessage);
        return true;
    }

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
        setup.textFont = DisplayFonts::Font(doc.codePage);
    setup.codePage = doc.codePage;
    setup.ui = &services.ui;

    std::unique_ptr<CParamEditDlg> dlg(ParamEditDlgFactory::Create(m_directory->Type(), param.code, setup, this));
    connect(dlg.get(), &CParamEditDlg::helpRequested, this, [&services](int context) { services.showHelp(context); });
    if (dialogRunner(*dlg) != QDialog::Accepted)
        return false;
    return ParamEditFlow::Commit(doc, services.ports, target, dlg->NewValue(), dlg->NewLevel());
}

void CParamListView::EditRow(QTreeWidgetItem* row)
{
    CParam* param = ParamOf(row);
    if (!param || !m_directory || !EditParam(*param))
        return;
    // The rows may have been refilled while the dialog was open.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (ParamOf(topLevelItem(i)) == param)
            fillRow(topLevelItem(i), *param);
    m_frame.document()->SetModifiedFlag();
    m_frame.UpdateOtherViews();
}

void CParamListView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (currentItem())
            EditRow(currentItem());
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: m_frame.FocusOtherPane(this); return;
    default: QTreeWidget::keyPressEvent(event);
    }
}
