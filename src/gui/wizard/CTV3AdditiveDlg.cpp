/*
 * A wizard page for one additive injector of the sheet. Load fills the widgets from the sheet's
 * injector entry, and Store writes them back. Edits to the type or the pump box run changed, which
 * stores at once and refreshes the input and output totals. m_loading keeps changed quiet while
 * Load fills the widgets. Check tries the injector limits first, then the I/O.
 */
#include "wizard/CTV3AdditiveDlg.h"

#include "wizard/ArmTypeList.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/InjectorTypeList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using velquist::ArmTypeList;
using velquist::CTV3PropertySheet;
using velquist::InjectorTypeList;

CTV3AdditiveDlg::CTV3AdditiveDlg(CTV3PropertySheet& sheet, velquist::Ui& ui, int injector)
    : CTV3Page(sheet, ui), m_injector(injector)
{
    setSubTitle("The injector's type, its pump output and the meters whose product it injects into.");
    m_type = new QComboBox;
    m_type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pump = new QCheckBox("Assign Additive Pump Output for this additive");
    auto* plumbing = new QGroupBox("Injected into the product of meter:");
    auto* grid = new QGridLayout(plumbing);
    // Six meter boxes are laid out in two rows of three; grid row 2 holds the downstream note.
    for (int m = 0; m < 6; ++m) {
        m_meters[m] = new QCheckBox(QString::asprintf("Meter %d", m + 1));
        grid->addWidget(m_meters[m], m / 3, m % 3);
    }
    grid->addWidget(new QLabel("(Clear all checkboxes for downstream injection)"), 2, 0, 1, 3);
    m_inputs = new QLabel;
    m_outputs = new QLabel;

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow("Injector Type:", m_type);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pump);
    layout->addWidget(plumbing);
    layout->addSpacing(8);
    layout->addWidget(m_inputs);
    layout->addWidget(m_outputs);
    layout->addStretch();

    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    connect(m_pump, &QCheckBox::toggled, this, [this] { changed(); });
}

bool CTV3AdditiveDlg::Applies() const { return m_sheet.InjectorPageApplies(m_injector); }

void CTV3AdditiveDlg::Load()
{
    m_loading = true;
    const auto& injector = m_sheet.injectors[std::size_t(m_injector)];
    const int arm = m_sheet.InjectorArm(m_injector);
    // The title is set on each Load because the injector's arm can change between visits.
    setTitle(QString::asprintf("Additive %d - Arm #%d", m_injector + 1, arm + 1));
    m_type->clear();
    // Choices run from 0 through LastInjectorTypeChoice inclusive, so a list index equals the type
    // number.
    for (int t = 0; t <= m_sheet.LastInjectorTypeChoice(); ++t)
        m_type->addItem(QString::fromStdString(InjectorTypeList::Text(t)));
    // A stored type beyond the last choice is shown as the last one, and it is written back when
    // changed stores it below.
    m_type->setCurrentIndex(std::min(injector.type, m_sheet.LastInjectorTypeChoice()));
    m_pump->setChecked(injector.pumpOutput);
    // Meters are chosen on ratio and side-stream arms, among the arm's own.
    const bool perMeter = arm >= 0 && ArmTypeList::HasMeterPerProduct(m_sheet.arms[std::size_t(arm)].type);
    for (int m = 0; m < 6; ++m) {
        const bool own = perMeter && m < m_sheet.MetersOf(arm);
        m_meters[m]->setEnabled(own);
        // Bit m of plumbing is Meter m+1. For example, plumbing 0b000101 ticks Meters 1 and 3 when
        // the arm owns them. Disabled boxes are left unticked, so Store drops their bits.
        m_meters[m]->setChecked(own && (injector.plumbing >> m & 1));
    }
    m_loading = false;
    // Runs after m_loading is cleared, so the pump's enable state is set, the clamped values are
    // stored and the labels are filled.
    changed();
}

void CTV3AdditiveDlg::Store()
{
    auto& injector = m_sheet.injectors[std::size_t(m_injector)];
    // currentIndex is -1 when the list is empty; the type then becomes 0.
    injector.type = std::max(m_type->currentIndex(), 0);
    // A disabled pump box, as with a board injector, stores false even when it is ticked.
    injector.pumpOutput = m_pump->isEnabled() && m_pump->isChecked();
    injector.plumbing = 0;
    for (int m = 0; m < 6; ++m)
        if (m_meters[m]->isEnabled() && m_meters[m]->isChecked())
            injector.plumbing |= 1 << m;
}

// A board injector has no pump output of its own; the totals follow every change.
void CTV3AdditiveDlg::changed()
{
    if (m_loading)
        return;
    const bool board = m_type->currentIndex() == InjectorTypeList::kBoard;
    m_pump->setEnabled(!board);
    // Stored first, so the sheet already holds this page's choices when the two texts are built.
    Store();
    m_inputs->setText(InputsUsedText());
    m_outputs->setText(OutputsUsedText());
}

std::string CTV3AdditiveDlg::Check()
{
    const std::string limits = m_sheet.CheckInjectors();
    // An empty string means a check passed; the first non-empty message is returned.
    return limits.empty() ? m_sheet.CheckIo() : limits;
}
