#pragma once

#include "reports/ReportItem.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velquist {
class DataItemCatalogue;
class Ui;
} // namespace velquist

// "Advanced Report Item Options": the reference register, whether its value is the offset of
// the entry's data item, the entry's format ("Use alternate print format :") and the print
// condition ("Restrictions:"). Works on a copy: Cancel leaves the entry as it was.
class CReportItemAdvancedDlg : public QDialog {
    Q_OBJECT
public:
    CReportItemAdvancedDlg(const velquist::ReportItem& entry, const velquist::DataItemCatalogue& catalogue,
                           velquist::Ui& ui, QWidget* parent = nullptr);

    // The entry with the dialog's reference, offset flag, format and condition.
    const velquist::ReportItem& Entry() const { return m_entry; }
    // The reference register as the chooser gives it (0 = none).
    void SetReference(std::uint32_t key);

    QLabel* referenceLabel() const { return m_reference; }
    QCheckBox* offsetField() const { return m_offset; }
    QLineEdit* formatField() const { return m_format; }
    QComboBox* conditionField() const { return m_condition; }

public slots:
    void accept() override;

private:
    void chooseReference();
    void refresh();

    velquist::ReportItem m_entry;
    const velquist::DataItemCatalogue& m_catalogue;
    velquist::Ui& m_ui;
    QLabel* m_reference = nullptr;
    QCheckBox* m_offset = nullptr;
    QLineEdit* m_format = nullptr;
    QComboBox* m_condition = nullptr;
};
