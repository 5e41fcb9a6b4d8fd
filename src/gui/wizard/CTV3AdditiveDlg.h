#pragma once

#include "wizard/CTV3Page.h"

class QCheckBox;
class QComboBox;
class QLabel;

// One additive injector: its type, pump output and the meters it is plumbed to. Next checks
// the metered-injector, pulse-input and board-injector limits, then the I/O.
class CTV3AdditiveDlg : public CTV3Page {
    Q_OBJECT
public:
    CTV3AdditiveDlg(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui, int injector);

    bool Applies() const override;
    void Load() override;
    void Store() override;

    QComboBox* typeList() const { return m_type; }
    QCheckBox* pumpBox() const { return m_pump; }
    QCheckBox* meterBox(int m) const { return m_meters[m]; }
    QLabel* inputsLabel() const { return m_inputs; }
    QLabel* outputsLabel() const { return m_outputs; }

protected:
    std::string Check() override;

private:
    void changed();

    int m_injector;
    QComboBox* m_type;
    QCheckBox* m_pump;
    QCheckBox* m_meters[6];
    QLabel* m_inputs;
    QLabel* m_outputs;
};
