#pragma once

#include "wizard/CTV3Page.h"

class QCheckBox;

// The options of one arm: its pump, block valves and inputs; on arm 1's page also the
// sheet-wide pulse transmitter options. Next runs the I/O check.
class CTV3ArmDetailDlg : public CTV3Page {
    Q_OBJECT
public:
    CTV3ArmDetailDlg(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui, int arm);

    bool Applies() const override;
    void Load() override;
    void Store() override;

    QCheckBox* dualPulseBox() const { return m_dualPulse; }
    QCheckBox* securityBox() const { return m_security; }
    QCheckBox* blockValveOutputsBox() const { return m_blockValves; }
    QCheckBox* blockValveFeedbackBox() const { return m_feedback; }

protected:
    std::string Check() override;

private:
    void enableSecurity();

    int m_arm;
    QCheckBox* m_dualPulse;
    QCheckBox* m_security;
    QCheckBox* m_pump;
    QCheckBox* m_blockValves;
    QCheckBox* m_feedback;
    QCheckBox* m_reset;
    QCheckBox* m_tray;
    QCheckBox* m_highFlow;
    QCheckBox* m_remoteStart;
    QCheckBox* m_remoteStop;
    QCheckBox* m_permissive;
    QCheckBox* m_permissive2;
};
