#pragma once

#include "wizard/CTV3Page.h"

class QComboBox;
class QLabel;
class QSpinBox;

// The type, address and number of additive injectors of one arm. A change of type counts at
// once (the next arms' lists and the remaining injectors follow it).
class CTV3ArmCfgDlg : public CTV3Page {
    Q_OBJECT
public:
    CTV3ArmCfgDlg(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui, int arm);

    bool Applies() const override;
    void Load() override;
    void Store() override;
    // Arm 1 must be used: "Arm Not Used" leaves only Back.
    bool isComplete() const override;

    QComboBox* typeList() const { return m_type; }
    QSpinBox* addressBox() const { return m_address; }
    QSpinBox* injectorsBox() const { return m_injectors; }
    QLabel* remainingLabel() const { return m_remaining; }

private:
    void typeChanged();
    void injectorsChanged();
    void showRemaining();

    int m_arm;
    QComboBox* m_type;
    QSpinBox* m_address;
    QSpinBox* m_injectors;
    QLabel* m_remaining;
};
