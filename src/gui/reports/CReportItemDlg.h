#pragma once

#include "reports/ReportItem.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velquist {
class CReport;
class DataItemCatalogue;
class Ui;
} // namespace velquist

// "Edit Report Item": the entry's place (1-based), type, data register, value and format,
// with the advanced options behind "Advanced...". Works on a copy of the entry; OK checks, in
// order, the place against the other entries, the format, and the advanced options, and keeps
// the dialog open on the first that fails.
class CReportItemDlg : public QDialog {
    Q_OBJECT
public:
    // `entry` is the entry being edited (in the report or new); its place may stay.
    CReportItemDlg(const velquist::ReportItem& entry, const velquist::CReport& report,
                   const velquist::DataItemCatalogue& catalogue, velquist::Ui& ui, QWidget* parent = nullptr);

    // The edited fields (place 0-based), after OK.
    const velquist::ReportItem& Entry() const { return m_entry; }
    // The data item as the chooser gives it; refreshes register, sample and default format.
    void SetDataItem(std::uint32_t key);
    // Runs the advanced dialog; tests replace it (true with the entry changed on OK).
    std::function<bool(velquist::ReportItem& entry)> editAdvanced;

    QSpinBox* lineField() const { return m_line; }
    QSpinBox* columnField() const { return m_column; }
    QComboBox* typeField() const { return m_type; }
    QLabel* registerLabel() const { return m_register; }
    QLineEdit* valueField() const { return m_value; }
    QLabel* formatLabel() const { return m_format; }

public slots:
    void accept() override;

private:
    void typeChosen(int index);
    void chooseDataItem();
    void runAdvanced();
    void refresh();
    bool refuse(const std::string& message, QWidget* field);

    velquist::ReportItem m_entry;
    const velquist::ReportItem* m_original;
    const velquist::CReport& m_report;
    const velquist::DataItemCatalogue& m_catalogue;
    velquist::Ui& m_ui;
    QSpinBox* m_line = nullptr;
    QSpinBox* m_column = nullptr;
    QComboBox* m_type = nullptr;
    QLabel* m_register = nullptr;
    QPushButton* m_change = nullptr;
    QLineEdit* m_value = nullptr;
    QLabel* m_format = nullptr;
};
