#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QRadioButton;

namespace velquist {
class Ui;
}

// "HID Card Data Encoding": a 26-bit HID card's facility code and card number, from which the
// nine-digit key is built. The extended code follows the other two as they are typed.
class CHIDFormatDlg : public QDialog {
    Q_OBJECT
public:
    // `key`: the record dialog's key ("002070000" when it is empty), decoded into the fields.
    CHIDFormatDlg(const QString& key, velquist::Ui& ui, QWidget* parent = nullptr);

    // The key of the entered facility code and card number (after OK).
    QString Key() const;

    QLineEdit* extendedEdit() const { return m_extended; }
    QLineEdit* facilityEdit() const { return m_facility; }
    QLineEdit* cardEdit() const { return m_card; }
    QRadioButton* bits37Button() const { return m_bits37; }

public slots:
    // The framework's range checks, each keeping the dialog open after its message.
    void accept() override;

private:
    void updateExtended();

    velquist::Ui& m_ui;
    QLineEdit* m_extended = nullptr;
    QLineEdit* m_facility = nullptr;
    QLineEdit* m_card = nullptr;
    QRadioButton* m_bits26 = nullptr;
    QRadioButton* m_bits37 = nullptr;
};
