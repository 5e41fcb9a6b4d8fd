#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace velquist {
class CReport;
}

// "Report Options": the title, the page size (Default 80 x 60, Wide 132 x 60 or Custom), the
// number of pages, the closing form feed and the character set of the editor.
class CReportOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CReportOptionsDlg(const velquist::CReport& report, QWidget* parent = nullptr);

    // Puts the fields into the report: columns and lines only when both are above 0, pages
    // only when above 0, title and form feed always, the character set when it changed.
    // Returns whether the character set changed (the layout then makes its font again).
    bool Apply(velquist::CReport& report) const;

    QRadioButton* defaultSize() const { return m_default; }
    QRadioButton* wideSize() const { return m_wide; }
    QRadioButton* customSize() const { return m_custom; }
    QSpinBox* columnsField() const { return m_columns; }
    QSpinBox* linesField() const { return m_lines; }
    QSpinBox* pagesField() const { return m_pages; }
    QLineEdit* titleField() const { return m_title; }
    QCheckBox* formFeedField() const { return m_formFeed; }
    QComboBox* characterSetField() const { return m_characterSet; }

private:
    void sizeChosen();

    QLineEdit* m_title = nullptr;
    QRadioButton* m_default = nullptr;
    QRadioButton* m_wide = nullptr;
    QRadioButton* m_custom = nullptr;
    QSpinBox* m_columns = nullptr;
    QSpinBox* m_lines = nullptr;
    QSpinBox* m_pages = nullptr;
    QCheckBox* m_formFeed = nullptr;
    QComboBox* m_characterSet = nullptr;
};
