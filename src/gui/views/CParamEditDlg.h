#pragma once

#include <QDialog>
#include <QFont>

#include <optional>
#include <string>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace velquist {
class CParam;
class Ui;
} // namespace velquist

// The dialog in which the user edits one program-code value and the code's security level.
// The value is a free edit, or a drop-down when the definition carries an option list; OK
// checks the value with the definition's rules and keeps the dialog open when it is refused.
class CParamEditDlg : public QDialog {
    Q_OBJECT
public:
    // What the caller (the parameter list) fills the dialog with.
    struct Setup {
        const velquist::CParam* param = nullptr;
        int valueIndex = 0;
        std::string title; // the static title line, e.g. "System 605 - Alarm ..."
        std::string currentValue; // the value as stored (bytes in the document's code page)
        std::string description;
        std::string hint;
        int securityLevel = -1; // 0..4 for "Level 1".."Level 5", -1 when none is set
        int helpContext = 0;
        bool levelFixed = false; // the level list is shown but cannot be changed
        std::optional<QFont> textFont; // the display font, for text records
        int codePage = 0; // character-set index the value bytes are in
        velquist::Ui* ui = nullptr; // refusals go here; a message box when null
    };

    static constexpr const char* kWindowTitle = "Edit Program Code Data";

    explicit CParamEditDlg(const Setup& setup, QWidget* parent = nullptr);

    // The results once the dialog was accepted: the value to store (bytes in the code page)
    // and the chosen level (-1 when none is chosen).
    const std::string& NewValue() const { return m_newValue; }
    int NewLevel() const;
    int ValueIndex() const { return m_setup.valueIndex; }
    int HelpContext() const { return m_setup.helpContext; }

    // The controls, for the caller's and the tests' inspection.
    QLabel* titleLabel() const { return m_title; }
    QLineEdit* currentValueEdit() const { return m_currentValue; }
    QLineEdit* newValueEdit() const { return m_newValueEdit; }
    QComboBox* optionList() const { return m_options; }
    QComboBox* levelList() const { return m_level; }
    QLabel* hintLabel() const { return m_hint; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* applicabilityLabel() const { return m_applicability; }

    // The option list's entry, also the value it stores: "%0*d %s" with the definition's
    // width, the option number and its text.
    static std::string OptionEntryBytes(int width, int number, const std::string& text);

public slots:
    void accept() override;

signals:
    // The Help button, with the dialog's help context number.
    void helpRequested(int context);

protected:
    enum class ValueArea { Edit, CheckBoxes };
    CParamEditDlg(const Setup& setup, ValueArea area, QWidget* parent);

    // Turns the controls into the value to store; false (with the person told why and the
    // focus put back) when the value is refused.
    virtual bool CommitValue(std::string& value);
    void showEvent(QShowEvent* event) override;
    // The control that takes the focus when the dialog opens (the new value or the option
    // list); a variant with its own controls names its first one.
    virtual QWidget* valueFocusWidget() const;
    // The empty place where a variant puts its own controls instead of the value rows.
    QWidget* valueArea() const { return m_valueArea; }
    const Setup& setup() const { return m_setup; }
    const velquist::CParam& param() const { return *m_setup.param; }
    // Definition texts (title, names, options) are in the controller's default code page.
    static QString DefinitionText(const std::string& text);

private:
    void build(ValueArea area);
    void addValueRows();
    void fillOptions();
    void fillLevels();
    void refuse(const std::string& message, QWidget* field);
    void focusValue();
    QString valueText(const std::string& bytes) const;
    std::string valueBytes(const QString& text) const;

    Setup m_setup;
    std::string m_newValue;
    QFormLayout* m_form = nullptr;
    QWidget* m_valueArea = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_currentValue = nullptr;
    QStackedWidget* m_valueStack = nullptr;
    QLineEdit* m_newValueEdit = nullptr;
    QComboBox* m_options = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_applicability = nullptr;
    QComboBox* m_level = nullptr;
};
