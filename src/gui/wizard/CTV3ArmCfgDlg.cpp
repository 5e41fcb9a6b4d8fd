/*
 * A wizard page for one arm of the sheet: its type, its address from 1 to 99, and its number of
 * additive injectors. Load offers only the types up to LastArmTypeChoice and bounds the injector
 * count by InjectorLimit. typeChanged and injectorsChanged write into the sheet at once, so the
 * limit and the remaining count follow each edit. Store writes all three fields. isComplete keeps
 * the wizard from going on until the first arm is used.
 */
#include "wizard/CTV3ArmCfgDlg.h"

#include "wizard/ArmTypeList.h"
#include "wizard/CTV3PropertySheet.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using velquist::ArmTypeList;
using velquist::CTV3PropertySheet;

CTV3ArmCfgDlg::CTV3ArmCfgDlg(CTV3PropertySheet& sheet, velquist::Ui& ui, int arm) : CTV3Page(sheet, ui), m_arm(arm)
{
    setTitle(QString::asprintf("Arm %d", arm + 1));
    setSubTitle("Choose how the arm delivers its products; the list offers what the meters left allow.");
    m_type = new QComboBox;
    m_type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_address = new QSpinBox;
    m_address->setRange(1, 99);
    m_injectors = new QSpinBox;
    m_remaining = new QLabel;

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QString::asprintf("Arm %d Type:", arm + 1), m_type);
    form->addRow("Address:", m_address);
    auto* injectorRow = new QHBoxLayout;
    injectorRow->addWidget(m_injectors);
    injectorRow->addWidget(m_remaining);
    injectorRow->addStretch();
    form->addRow("# of Additive Injectors this arm:", injectorRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();

    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { typeChanged(); });
    connect(m_injectors, &QSpinBox::valueChanged, this, [this] { injectorsChanged(); });
}

bool CTV3ArmCfgDlg::Applies() const { return m_sheet.ArmPageApplies(m_arm); }

void CTV3ArmCfgDlg::Load()
{
    m_loading = true;
    auto& arm = m_sheet.arms[std::size_t(m_arm)];
    const int last = m_sheet.LastArmTypeChoice(m_arm);
    m_type->clear();
    for (int t = 0; t <= last; ++t)
        m_type->addItem(QString::fromStdString(ArmTypeList::Text(t)));
    // A type the meters no longer allow (a board unticked since) becomes the largest offered.
    arm.type = std::min(arm.type, last);
    m_type->setCurrentIndex(arm.type);
    m_address->setValue(arm.address);
    // The range is set before the value, so QSpinBox clamps a stored count that exceeds the new
    // limit. m_loading keeps the resulting signal from reaching injectorsChanged.
    m_injectors->setRange(0, m_sheet.InjectorLimit(m_arm));
    m_injectors->setValue(arm.injectors);
    m_loading = false;
    showRemaining();
    // Tells the wizard to re-evaluate isComplete for the freshly loaded type.
    emit completeChanged();
}

void CTV3ArmCfgDlg::Store()
{
    auto& arm = m_sheet.arms[std::size_t(m_arm)];
    // currentIndex is -1 when the list is empty; the type then becomes 0.
    arm.type = std::max(m_type->currentIndex(), 0);
    arm.address = m_address->value();
    arm.injectors = m_injectors->value();
}

// Only arm 0 has a condition: its type must come after kNotUsed. All other arms are always
// complete.
bool CTV3ArmCfgDlg::isComplete() const { return m_arm > 0 || m_type->currentIndex() > ArmTypeList::kNotUsed; }

void CTV3ArmCfgDlg::typeChanged()
{
    if (m_loading)
        return;
    // The type is written before the range is recomputed, so InjectorLimit sees the new type. If
    // setRange lowers the count, valueChanged runs injectorsChanged and the sheet takes the
    // lowered count.
    m_sheet.arms[std::size_t(m_arm)].type = std::max(m_type->currentIndex(), 0);
    m_injectors->setRange(0, m_sheet.InjectorLimit(m_arm));
    showRemaining();
    emit completeChanged();
}

void CTV3ArmCfgDlg::injectorsChanged()
{
    if (m_loading)
        return;
    // Stored immediately so InjectorsAssigned counts this arm's new value.
    m_sheet.arms[std::size_t(m_arm)].injectors = m_injectors->value();
    showRemaining();
}

void CTV3ArmCfgDlg::showRemaining()
{
    // The text shows the sheet's total injectors minus InjectorsAssigned, followed by the total.
    m_remaining->setText(QString("%1 of %2 Remaining")
                             .arg(CTV3PropertySheet::kInjectors - m_sheet.InjectorsAssigned())
                             .arg(CTV3PropertySheet::kInjectors));
}
