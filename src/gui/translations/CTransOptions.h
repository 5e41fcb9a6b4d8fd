#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;

// "Translation Options": the translation's name and its character set (the five sets of the
// character-set list; the position is the index).
class CTransOptions : public QDialog {
    Q_OBJECT
public:
    CTransOptions(const std::string& name, int characterSet, QWidget* parent = nullptr);

    // The name in the code page of the chosen character set.
    std::string Name() const;
    int CharacterSetIndex() const;
    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* characterSetList() const { return m_set; }

    void accept() override;

private:
    QLineEdit* m_name = nullptr;
    QComboBox* m_set = nullptr;
};
