/*
 * Builds a modal dialog that shows a report's title, page size, page count, closing form feed and
 * character set, and writes the edited values back through Apply. The constructor fills every
 * field from the report and picks the size radio button by matching the report's lines and columns
 * against the Default and Wide presets. sizeChosen is connected to each radio's toggled signal and
 * is also called once at the end of setup; it keeps the two custom spin boxes in step with the
 * chosen preset. Apply is meant to run after the dialog is accepted, and it reports whether the
 * character set changed so the caller can rebuild its font.
 */
#include "reports/CReportOptionsDlg.h"

#include "reports/CReport.h"
#include "text/CharacterSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using velquist::CReport;

namespace {

// Default and Wide use the same line count, so only the column count tells the two presets apart.
constexpr int kDefaultLines = CReport::kDefaultLinesPerPage;

// The range starts at 0, and Apply reads a 0 as "leave the report's value as it is".
QSpinBox* spin(int value, int maximum, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setRange(0, maximum);
    s->setValue(value);
    return s;
}

} // namespace

CReportOptionsDlg::CReportOptionsDlg(const CReport& report, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Report Options");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_title = new QLineEdit(QString::fromStdString(report.ReportTitle()), this);
    m_title->setMaxLength(int(CReport::kMaxTitleLength)); // what the file keeps
    m_title->setMinimumWidth(280);
    form->addRow("Report &Title:", m_title);
    layout->addLayout(form);

    auto* size = new QGroupBox("Report Page Size:", this);
    auto* sizeLayout = new QVBoxLayout(size);
    m_default = new QRadioButton("Default (80 columns x ~60 lines per page)", size);
    m_wide = new QRadioButton("Wide (132 columns x ~60 lines per page)", size);
    m_custom = new QRadioButton("Custom:", size);
    m_columns = spin(report.Columns(), CReport::kMaxPageSize, size);
    m_lines = spin(report.LinesPerPage(), CReport::kMaxPageSize, size);
    auto* custom = new QHBoxLayout;
    custom->addWidget(m_custom);
    custom->addWidget(new QLabel("Columns:", size));
    custom->addWidget(m_columns);
    custom->addWidget(new QLabel("Lines:", size));
    custom->addWidget(m_lines);
    sizeLayout->addWidget(m_default);
    sizeLayout->addWidget(m_wide);
    sizeLayout->addLayout(custom);
    layout->addWidget(size);
    // Example: 132 columns with the default line count selects Wide, but 132 columns with any
    // other line count falls to Custom, because both presets require the default lines.
    if (report.LinesPerPage() == kDefaultLines && report.Columns() == CReport::kDefaultColumns)
        m_default->setChecked(true);
    else if (report.LinesPerPage() == kDefaultLines && report.Columns() == CReport::kWideColumns)
        m_wide->setChecked(true);
    else
        m_custom->setChecked(true);
    // A click toggles two buttons, the one losing the check and the one gaining it, so sizeChosen
    // can run twice. It only reads the current check state, so the second run repeats the first.
    for (QRadioButton* b : {m_default, m_wide, m_custom})
        connect(b, &QRadioButton::toggled, this, &CReportOptionsDlg::sizeChosen);
    // This runs once by hand so the enabled state and the preset values match the initial check
    // before the user touches anything.
    sizeChosen();

    auto* more = new QFormLayout;
    m_pages = spin(report.Pages(), CReport::kMaxPageSize, this);
    more->addRow("Number of &Pages in Report:", m_pages);
    m_formFeed = new QCheckBox(this);
    m_formFeed->setChecked(report.EndWithFormFeed());
    more->addRow("End with &Form Feed:", m_formFeed);
    m_characterSet = new QComboBox(this);
    // The row index equals the character set number, which is what both setCurrentIndex below and
    // Apply's comparison rely on.
    for (int i = 0; i < velquist::CharacterSet::kCount; ++i) {
        const auto text = velquist::CharacterSet::ListText(i);
        m_characterSet->addItem(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    // A stored set with no row in the list leaves no current row (-1), and Apply's >= 0 test then
    // keeps the report's set.
    m_characterSet->setCurrentIndex(report.CharacterSet());
    more->addRow("&Character Set to use in Report Editor:", m_characterSet);
    layout->addLayout(more);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CReportOptionsDlg::sizeChosen()
{
    // The two fields are typed only for a custom size; the others show their size.
    const bool custom = m_custom->isChecked();
    // Custom leaves the spin boxes' last values in place, so switching from Wide to Custom starts
    // the user from 132 columns.
    m_columns->setEnabled(custom);
    m_lines->setEnabled(custom);
    if (m_default->isChecked()) {
        m_columns->setValue(CReport::kDefaultColumns);
        m_lines->setValue(kDefaultLines);
    } else if (m_wide->isChecked()) {
        m_columns->setValue(CReport::kWideColumns);
        m_lines->setValue(kDefaultLines);
    }
}

bool CReportOptionsDlg::Apply(CReport& report) const
{
    // Both dimensions are tested together, so a custom size with only one of them filled never
    // reaches SetPageSize.
    if (m_columns->value() > 0 && m_lines->value() > 0)
        report.SetPageSize(m_columns->value(), m_lines->value());
    if (m_pages->value() > 0)
        report.SetPages(m_pages->value());
    report.SetReportTitle(m_title->text().toStdString());
    report.SetEndWithFormFeed(m_formFeed->isChecked());
    // A set outside the list (an odd file) stays as it is unless one is chosen.
    const bool characterSetChanged =
        m_characterSet->currentIndex() >= 0 && m_characterSet->currentIndex() != report.CharacterSet();
    if (characterSetChanged)
        report.SetCharacterSet(m_characterSet->currentIndex());
    // The caller uses this to decide whether cell metrics and button text must be rebuilt.
    return characterSetChanged;
}
