#pragma once

#include "wizard/CTV3Page.h"

class QCheckBox;
class QListWidget;

// The welcome page: the PC's serial port of the controller and the boards fitted.
class CTV3BoxCfgDlg : public CTV3Page {
    Q_OBJECT
public:
    CTV3BoxCfgDlg(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui);

    void Load() override;
    void Store() override;

    QListWidget* portList() const { return m_ports; }
    QCheckBox* extendedBox() const { return m_extended; }
    QCheckBox* secondDisplayBox() const { return m_secondDisplay; }
    QCheckBox* boardBox(int i) const { return m_boards[i]; }

private:
    QListWidget* m_ports;
    QCheckBox* m_extended;
    QCheckBox* m_secondDisplay;
    QCheckBox* m_boards[2];
};
