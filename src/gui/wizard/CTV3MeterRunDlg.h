#pragma once

#include "wizard/CTV3Page.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;

// The control valve and the transducers of one meter of one arm. A shared transducer names
// the meter it shares; Next refuses more than six analog channels.
class CTV3MeterRunDlg : public CTV3Page {
    Q_OBJECT
public:
    CTV3MeterRunDlg(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui, int arm, int meter);

    bool Applies() const override;
    void Load() override;
    void Store() override;

    QButtonGroup* valveGroup() const { return m_valve; }
    QButtonGroup* temperatureGroup() const { return m_kinds[0].buttons; }
    QButtonGroup* densityGroup() const { return m_kinds[1].buttons; }
    QButtonGroup* pressureGroup() const { return m_kinds[2].buttons; }
    QComboBox* shareList(int kind) const { return m_kinds[kind].share; }

protected:
    std::string Check() override;

private:
    // One transducer's radio buttons, the last of them "Share:" with its list of meters.
    struct Kind {
        QButtonGroup* buttons = nullptr;
        QComboBox* share = nullptr;
        int shared = 0;
    };
    QGroupBox* kindGroup(Kind& kind, const QString& title, const QStringList& choices);
    void fillShareLists();

    int m_arm;
    int m_meter;
    QButtonGroup* m_valve;
    Kind m_kinds[3];
};
