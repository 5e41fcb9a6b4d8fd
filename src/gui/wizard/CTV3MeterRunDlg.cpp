/*
 * Edits one meter of one arm: its control valve and the kind of its temperature, density and
 * pressure transducers. Each transducer may instead share another meter's transducer. Each
 * transducer is a Kind: a radio group whose last id means "Share:", plus a list of the other
 * meters, where each item carries the sheet's share-source value. Load fills the lists from the
 * configured arms and disables choices that cannot be taken. Store maps the checked ids back
 * through the member-pointer tables, using 0 when nothing is chosen or there is nothing to share.
 * Next runs the sheet's analog check.
 */
#include "wizard/CTV3MeterRunDlg.h"

#include "wizard/ArmTypeList.h"
#include "wizard/CTV3PropertySheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using velquist::ArmTypeList;
using velquist::CTV3PropertySheet;

namespace {

using Meter = CTV3PropertySheet::Meter;
// Index k of both tables matches m_kinds[k] (0 temperature, 1 density, 2 pressure), so one loop
// reads or writes each transducer's kind and share source.
constexpr int Meter::*kKinds[3] = {&Meter::temperature, &Meter::density, &Meter::pressure};
constexpr int Meter::*kSources[3] = {&Meter::temperatureSource, &Meter::densitySource, &Meter::pressureSource};

} // namespace

CTV3MeterRunDlg::CTV3MeterRunDlg(CTV3PropertySheet& sheet, velquist::Ui& ui, int arm, int meter)
    : CTV3Page(sheet, ui), m_arm(arm), m_meter(meter)
{
    auto* valveBox = new QGroupBox("Control Valve");
    auto* valveLayout = new QVBoxLayout(valveBox);
    m_valve = new QButtonGroup(this);
    const QString valves[] = {"Digital", "Two Stage", "Analog"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(valves[i]);
        // The button ids 0, 1 and 2 are the values stored in meter.valve.
        m_valve->addButton(button, i);
        valveLayout->addWidget(button);
    }
    valveLayout->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(valveBox, 0, 0);
    grid->addWidget(kindGroup(m_kinds[0], "Temperature Transducer", {"N/A", "4-20mA", "1-5V", "RTD", "Share:"}), 0, 1);
    grid->addWidget(kindGroup(m_kinds[1], "Density Transducer", {"N/A", "4-20mA", "1-5V", "Freq.", "Share:"}), 1, 0);
    grid->addWidget(kindGroup(m_kinds[2], "Pressure Transducer", {"N/A", "4-20mA", "1-5V", "Share:"}), 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
}

QGroupBox* CTV3MeterRunDlg::kindGroup(Kind& kind, const QString& title, const QStringList& choices)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QGridLayout(box);
    kind.buttons = new QButtonGroup(this);
    // "Share:" is the last choice, so its id is the count minus one: 4 for temperature and
    // density, 3 for pressure.
    kind.shared = int(choices.size()) - 1;
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices[i]);
        kind.buttons->addButton(button, i);
        layout->addWidget(button, i, 0);
    }
    kind.share = new QComboBox;
    kind.share->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The share list sits in the grid row of the "Share:" button, in the column beside it.
    layout->addWidget(kind.share, kind.shared, 1);
    // The list serves the "Share:" choice only; leaving the choice clears the source.
    connect(kind.buttons, &QButtonGroup::idToggled, this,
            [&kind](int, bool) { kind.share->setEnabled(kind.buttons->checkedId() == kind.shared); });
    return box;
}

bool CTV3MeterRunDlg::Applies() const { return m_sheet.MeterPageApplies(m_arm, m_meter); }

void CTV3MeterRunDlg::Load()
{
    m_loading = true;
    const int type = m_sheet.arms[std::size_t(m_arm)].type;
    setTitle(ArmTypeList::Meters(type) > 1 ? QString::asprintf("Arm #%d Meter %d Detail", m_arm + 1, m_meter + 1)
                                           : QString::asprintf("Arm #%d Meter Detail", m_arm + 1));
    setSubTitle(QString::fromStdString(ArmTypeList::Text(type)));
    const Meter& meter = m_sheet.arms[std::size_t(m_arm)].meters[std::size_t(m_meter)];
    // Expects meter.valve to be one of the ids 0 to 2, since button() finds no button for any
    // other id.
    m_valve->button(meter.valve)->setChecked(true);
    // The lists are filled before the loop, so the saved source can be found in them and "Share:"
    // is enabled only when its list has items.
    fillShareLists();
    for (int k = 0; k < 3; ++k) {
        Kind& kind = m_kinds[k];
        kind.buttons->button(meter.*kKinds[k])->setChecked(true);
        kind.share->setEnabled(meter.*kKinds[k] == kind.shared);
        // findData returns -1 when the saved source is not listed (for example, its arm is no
        // longer configured), and the first item is selected instead.
        const int at = kind.share->findData(meter.*kSources[k]);
        kind.share->setCurrentIndex(std::max(at, 0));
        // Nothing to share with: the choice is not offered.
        kind.buttons->button(kind.shared)->setEnabled(kind.share->count() > 0);
    }
    // Frequency density needs a free pulse input, unless this meter already has one.
    m_kinds[1]
        .buttons->button(CTV3PropertySheet::Frequency)
        ->setEnabled(m_sheet.FrequencyDensityAllowed(m_arm, m_meter));
    m_loading = false;
}

// The other meters of the configured arms, "Arm%dMtr%d", each with its share-source value.
void CTV3MeterRunDlg::fillShareLists()
{
    for (Kind& kind : m_kinds) {
        kind.share->clear();
        // Lists every meter of each configured arm except this one. For example, with two
        // configured arms of one meter each, arm 0's page lists only "Arm2Mtr1".
        for (int a = 0; a < m_sheet.ConfiguredArms(); ++a)
            for (int m = 0; m < m_sheet.MetersOf(a); ++m)
                if (a != m_arm || m != m_meter)
                    kind.share->addItem(QString::asprintf("Arm%dMtr%d", a + 1, m + 1),
                                        CTV3PropertySheet::ShareSource(a, m));
    }
}

void CTV3MeterRunDlg::Store()
{
    Meter& meter = m_sheet.arms[std::size_t(m_arm)].meters[std::size_t(m_meter)];
    // checkedId() is -1 when no button is checked, and max turns that into 0.
    meter.valve = std::max(m_valve->checkedId(), 0);
    for (int k = 0; k < 3; ++k) {
        const Kind& kind = m_kinds[k];
        meter.*kKinds[k] = std::max(kind.buttons->checkedId(), 0);
        // "Share:" counts only while a list item is current. With an empty list the kind falls
        // back to 0 and the source is stored as 0.
        const bool shared = meter.*kKinds[k] == kind.shared && kind.share->currentIndex() >= 0;
        meter.*kSources[k] = shared ? kind.share->currentData().toInt() : 0;
        if (meter.*kKinds[k] == kind.shared && !shared)
            meter.*kKinds[k] = 0; // nothing chosen to share
    }
}

// Next is refused when CheckAnalog returns a message; this page passes false, where the shared I/O
// page passes true.
std::string CTV3MeterRunDlg::Check() { return m_sheet.CheckAnalog(false); }
