#pragma once

#include "wizard/CTV3Page.h"

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// The two pulse outputs: the arm whose delivery each sends, which pulses, how many per unit
// of which volume, and the highest frequency.
class CTV3PulseOutDlg : public CTV3Page {
    Q_OBJECT
public:
    CTV3PulseOutDlg(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui);

    void Load() override;
    void Store() override;

    QComboBox* sourceList(int o) const { return m_outputs[o].source; }
    QComboBox* pulsesList(int o) const { return m_outputs[o].pulses; }

private:
    struct Output {
        QComboBox* source = nullptr;
        QComboBox* pulses = nullptr;
        QDoubleSpinBox* perUnit = nullptr;
        QComboBox* volume = nullptr;
        QSpinBox* maxFrequency = nullptr;
    };
    void fillPulses(Output& out, int selection);

    Output m_outputs[2];
};
