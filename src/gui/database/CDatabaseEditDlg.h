#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velquist {
class Ui;
}

// "Edit Database Record": a card's key, its PIN and the three fields that go with it. OK
// checks the entries as the record's rules ask (length, key, PIN, separators, characters the
// display cannot show), each failure keeping the dialog open after its message.
class CDatabaseEditDlg : public QDialog {
    Q_OBJECT
public:
    // `record`: the record's text in the controller's code page (empty for a new one).
    CDatabaseEditDlg(const std::string& record, velquist::Ui& ui, const QFont& keyFont, QWidget* parent = nullptr);

    // The record the entries make (after OK), in the controller's code page.
    std::string Record() const { return m_record; }

    // The HID entry: the key it builds from the current one, or nothing when cancelled. Tests
    // replace it.
    std::function<std::optional<QString>(const QString& key)> enterHid;

    QLineEdit* keyEdit() const { return m_key; }
    QLineEdit* pinEdit() const { return m_pin; }
    QLineEdit* field1Edit() const { return m_field1; }
    QLineEdit* field2Edit() const { return m_field2; }
    QPlainTextEdit* field3Edit() const { return m_field3; }
    QPushButton* hidButton() const { return m_hid; }

public slots:
    void accept() override;
    void OnEnterHid();

private:
    velquist::Ui& m_ui;
    QLineEdit* m_key = nullptr;
    QLineEdit* m_pin = nullptr;
    QLineEdit* m_field1 = nullptr;
    QLineEdit* m_field2 = nullptr;
    QPlainTextEdit* m_field3 = nullptr;
    QPushButton* m_hid = nullptr;
    std::string m_record;
};
