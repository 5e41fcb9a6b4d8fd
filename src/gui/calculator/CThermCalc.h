#pragma once

#include "app/AppServices.h"
#include "calculator/ThermCalcModel.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class CSamplePlot;

// "Coefficient of Thermal Expansion Calculator": density samples in, alpha60 in percent per
// degree out (core ThermCalcModel does the work); beside the lists a plot of the samples with
// the fitted density law, and Copy for the calculation details.
class CThermCalc : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kWindowTitle = "Coefficient of Thermal Expansion Calculator";
    // The main menu's prompt: the status-bar text, then the tooltip.
    static constexpr const char* kPrompt =
        "The Coefficient of Thermal Expansion Calculator \nUsed by the Tarnvale to calculate the CTL";

    explicit CThermCalc(AppServices& services, QWidget* parent = nullptr);

    const velquist::ThermCalcModel& Model() const { return m_model; }

    QLineEdit* temperatureEdit() const { return m_temperature; }
    QLineEdit* densityEdit() const { return m_density; }
    QRadioButton* fahrenheitButton() const { return m_fahrenheit; }
    QRadioButton* celsiusButton() const { return m_celsius; }
    QRadioButton* densityButton(velquist::DensityUnit unit) const;
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeSelectedButton() const { return m_removeSelected; }
    QPushButton* removeAllButton() const { return m_removeAll; }
    QPushButton* calculateButton() const { return m_calculate; }
    QPushButton* copyButton() const { return m_copy; }
    QLineEdit* resultEdit() const { return m_result; }
    QLabel* unitLabel() const { return m_unitLabel; }
    QCheckBox* resultUnitsBox() const { return m_resultUnits; }
    QListWidget* sampleList() const { return m_samples; }
    QListWidget* detailsList() const { return m_details; }
    QListWidget* logList() const { return m_log; }
    CSamplePlot* plot() const { return m_plot; }

public slots:
    void OnAdd();
    void OnRemoveSelected();
    void OnRemoveAll();
    void OnCalculate();
    void OnResultUnits();
    // The selected lines of the details list, or all of them, to the clipboard.
    void OnCopyDetails();

private:
    void buildControls();
    // Number from an input field: empty is 0, text that is no number is NaN (out of range).
    static double inputValue(const QLineEdit* edit);
    velquist::DensityUnit chosenDensityUnit() const;
    // The lists, the result and the plot from the model.
    void refresh();

    velquist::ThermCalcModel m_model;
    QLineEdit* m_temperature = nullptr;
    QLineEdit* m_density = nullptr;
    QRadioButton* m_fahrenheit = nullptr;
    QRadioButton* m_celsius = nullptr;
    QRadioButton* m_kgM3 = nullptr;
    QRadioButton* m_lbFt3 = nullptr;
    QRadioButton* m_api = nullptr;
    QRadioButton* m_relD = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_removeSelected = nullptr;
    QPushButton* m_removeAll = nullptr;
    QPushButton* m_calculate = nullptr;
    QPushButton* m_copy = nullptr;
    QLineEdit* m_result = nullptr;
    QLabel* m_unitLabel = nullptr;
    QCheckBox* m_resultUnits = nullptr;
    QListWidget* m_samples = nullptr;
    QListWidget* m_details = nullptr;
    QListWidget* m_log = nullptr;
    CSamplePlot* m_plot = nullptr;
};
