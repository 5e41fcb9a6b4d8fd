#pragma once

#include "equations/CEquation.h"

#include <QDialog>

#include <functional>
#include <optional>

class ExpressionEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct AppServices;

namespace velquist {
class CEquationDoc;
}

// "Edit Equation Line": the destination register, the expression, the line's display text or
// the error of its check, and "Disable". OK only for a line that validates in its set.
class CEquationDlg : public QDialog {
    Q_OBJECT
public:
    // The arms the data-item chooser offers.
    static constexpr int kArms = 6;

    // A line to edit, or none: then a new line TEMPBOOL1 = 0.
    CEquationDlg(const std::optional<velquist::CEquation>& line, const velquist::CEquationDoc& set,
                 AppServices& services, QWidget* parent = nullptr);

    // The line as the dialog holds it (after OK: checked, with its display text).
    const velquist::CEquation& Line() const { return m_line; }

    // Shortcut captions: "0".."9", ".", " +", ... " IF".
    static QStringList ShortcutCaptions();

    // Chooses a destination row as the list does.
    void ChooseDestination(int row);
    // Puts a data-item key into the expression as the chooser's OK does.
    void InsertRegister(std::uint32_t key);
    // Runs the check on the fields and shows its result; true when the line validates.
    bool Validate();

    QComboBox* destinationList() const { return m_destination; }
    QLineEdit* indexField() const { return m_index; }
    ExpressionEdit* expressionField() const { return m_expression; }
    QLineEdit* resultField() const { return m_result; }
    QCheckBox* disableBox() const { return m_disable; }
    QPushButton* registerButton() const { return m_register; }

    // Opens the data-item chooser; the key chosen, or none. Tests replace it.
    std::function<std::optional<std::uint32_t>()> chooseRegister;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* buildShortcuts();
    void takeFields();
    void onIndexEdited();

    velquist::CEquation m_line;
    const velquist::CEquationDoc& m_set;
    AppServices& m_services;
    int m_shownIndex = 0;
    QString m_checkedText; // the expression the shown result belongs to
    QComboBox* m_destination = nullptr;
    QLineEdit* m_index = nullptr;
    ExpressionEdit* m_expression = nullptr;
    QLineEdit* m_result = nullptr;
    QCheckBox* m_disable = nullptr;
    QPushButton* m_register = nullptr;
};
