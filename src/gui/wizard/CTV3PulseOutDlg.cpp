/*
 * Edits the two pulse outputs, each of which sends one arm's delivery. Each output has a source
 * list ("Not Used", then the configured arms) and a pulses list that fillPulses rebuilds from the
 * chosen arm: the arm total, plus one entry per meter when the arm type has a meter per product.
 * Changing the source refills the pulses list and resets it to the arm total. During Load that
 * handler is skipped, and Load restores the saved selection itself. Store writes the list indexes
 * as they are, so source index 1 is arm 0 in the sheet's arrays.
 */
#include "wizard/CTV3PulseOutDlg.h"

#include "wizard/ArmTypeList.h"
#include "wizard/CTV3PropertySheet.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using velquist::ArmTypeList;
using velquist::CTV3PropertySheet;

CTV3PulseOutDlg::CTV3PulseOutDlg(CTV3PropertySheet& sheet, velquist::Ui& ui) : CTV3Page(sheet, ui)
{
    setTitle("Pulse Outputs");
    setSubTitle("Each pulse output sends the delivery of one arm.");
    auto* layout = new QVBoxLayout(this);
    for (int o = 0; o < 2; ++o) {
        Output& out = m_outputs[o];
        auto* group = new QGroupBox(QString::asprintf("Pulse Output #%d", o + 1));
        auto* grid = new QGridLayout(group);
        out.source = new QComboBox;
        out.pulses = new QComboBox;
        out.pulses->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        out.perUnit = new QDoubleSpinBox;
        // Pulses per unit from 0 to 9999.999, with three decimals.
        out.perUnit->setRange(0, 9999.999);
        out.perUnit->setDecimals(3);
        out.volume = new QComboBox;
        // The index in this list is what Store saves as volumeType, so the order of these five
        // items fixes their values 0 to 4.
        out.volume->addItems({"IV", "GV", "GST", "GSV", "Mass"});
        out.maxFrequency = new QSpinBox;
        // The range matches the "Hz (0-3500)" label.
        out.maxFrequency->setRange(0, 3500);
        grid->addWidget(new QLabel("Source:"), 0, 0);
        grid->addWidget(out.source, 0, 1);
        grid->addWidget(out.pulses, 0, 2, 1, 2);
        grid->addWidget(out.perUnit, 1, 1);
        grid->addWidget(new QLabel("pulses / unit"), 1, 2);
        grid->addWidget(out.volume, 1, 3);
        grid->addWidget(new QLabel("Do not exceed"), 2, 0);
        grid->addWidget(out.maxFrequency, 2, 1);
        grid->addWidget(new QLabel("Hz (0-3500)"), 2, 2);
        grid->setColumnStretch(4, 1);
        layout->addWidget(group);
        // The pulses offered follow the source arm.
        connect(out.source, &QComboBox::currentIndexChanged, this, [this, &out] {
            // Load clears and refills the source list, which fires this signal; skipping it there
            // lets Load call fillPulses with the saved selection instead of 0.
            if (!m_loading)
                fillPulses(out, 0);
        });
    }
    layout->addStretch();
}

void CTV3PulseOutDlg::Load()
{
    m_loading = true;
    for (int o = 0; o < 2; ++o) {
        Output& out = m_outputs[o];
        const auto& answers = m_sheet.pulseOutputs[std::size_t(o)];
        // "Not Used", then the configured arms: the list index is the arm number.
        out.source->clear();
        out.source->addItem("Not Used");
        for (int a = 0; a < m_sheet.ConfiguredArms(); ++a)
            out.source->addItem(QString::asprintf("Arm %d", a + 1));
        // A saved source beyond the configured arms falls back to "Not Used". For example, a
        // source of 3 with two configured arms gives a count of 3, so 3 < 3 is false and index 0
        // is chosen.
        out.source->setCurrentIndex(answers.source < out.source->count() ? answers.source : 0);
        fillPulses(out, answers.selection);
        out.perUnit->setValue(answers.pulsesPerUnit);
        out.volume->setCurrentIndex(answers.volumeType);
        out.maxFrequency->setValue(answers.maxFrequency);
    }
    m_loading = false;
}

// "Arm Total Pulses", and each meter's pulses when the source arm has a meter per product.
void CTV3PulseOutDlg::fillPulses(Output& out, int selection)
{
    out.pulses->clear();
    out.pulses->addItem("Arm Total Pulses");
    // Index 0, "Not Used", gives an arm of -1, which offers only the arm total and disables the
    // list.
    const int arm = out.source->currentIndex() - 1;
    const bool meters = arm >= 0 && ArmTypeList::HasMeterPerProduct(m_sheet.arms[std::size_t(arm)].type);
    if (meters)
        for (int m = 1; m <= m_sheet.MetersOf(arm); ++m)
            out.pulses->addItem(QString::asprintf("Meter %d Pulses", m));
    out.pulses->setEnabled(meters);
    // A saved selection past the items, such as meter 3 when the arm now has two meters, falls
    // back to the arm total.
    out.pulses->setCurrentIndex(selection < out.pulses->count() ? selection : 0);
}

void CTV3PulseOutDlg::Store()
{
    for (int o = 0; o < 2; ++o) {
        const Output& out = m_outputs[o];
        auto& answers = m_sheet.pulseOutputs[std::size_t(o)];
        // currentIndex() is -1 for an empty list, and max turns that into 0 ("Not Used" or the arm
        // total).
        answers.source = std::max(out.source->currentIndex(), 0);
        answers.selection = std::max(out.pulses->currentIndex(), 0);
        answers.pulsesPerUnit = out.perUnit->value();
        answers.volumeType = out.volume->currentIndex();
        answers.maxFrequency = out.maxFrequency->value();
    }
}
