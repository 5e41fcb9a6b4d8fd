#pragma once

#include "wizard/CTV3Page.h"

class QCheckBox;
class QLabel;
class QSpinBox;

// The I/O the arms share: security switches, remote stop, system permissives, alarms and the
// general-purpose points. Next refuses more than six analog channels and runs the I/O check.
class CTV3MiscDlg : public CTV3Page {
    Q_OBJECT
public:
    CTV3MiscDlg(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui);

    void Load() override;
    void Store() override;

    QSpinBox* generalInputsBox() const { return m_generalInputs; }
    QSpinBox* generalOutputsBox() const { return m_generalOutputs; }
    QSpinBox* generalAnalogBox() const { return m_generalAnalog; }
    QLabel* inputsLabel() const { return m_inputs; }
    QLabel* outputsLabel() const { return m_outputs; }

protected:
    std::string Check() override;

private:
    void changed();

    QCheckBox* m_security;
    QCheckBox* m_security2;
    QCheckBox* m_remoteStopAll;
    QCheckBox* m_permissive[3];
    QSpinBox* m_generalInputs;
    QCheckBox* m_alarm;
    QCheckBox* m_alarm2;
    QSpinBox* m_generalOutputs;
    QSpinBox* m_generalAnalog;
    QLabel* m_inputs;
    QLabel* m_outputs;
};
