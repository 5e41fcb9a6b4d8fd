#pragma once

#include "comm/Dcb.h"

#include <QDialog>

class QComboBox;

// The line settings of one port: baud rate and data bits/parity. Edits the caller's Dcb in
// place on OK; Cancel leaves it as it was.
class CCommDlg : public QDialog {
    Q_OBJECT
public:
    // `portName` in the form "COM1".
    CCommDlg(const QString& portName, velquist::Dcb& dcb, QWidget* parent = nullptr);

    QComboBox* baudList() const { return m_baud; }
    QComboBox* dataParityList() const { return m_dataParity; }

public slots:
    void accept() override;

private:
    velquist::Dcb& m_dcb;
    QComboBox* m_baud = nullptr;
    QComboBox* m_dataParity = nullptr;
};
