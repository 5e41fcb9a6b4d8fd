/*
 * Edits a report entry's place, type, data register and value on a private copy, m_entry. Widget
 * handlers (typeChosen, SetDataItem, runAdvanced and the value field's edits) change m_entry and
 * then call refresh, which rebuilds every field except line and column from the copy. accept reads
 * line and column from the spin boxes, runs the place, format and advanced checks in that order
 * against a candidate, and replaces m_entry only when all pass. m_original points at the caller's
 * entry, so that entry must outlive the dialog.
 */
#include "reports/CReportItemDlg.h"

#include "model/DataItemCatalogue.h"
#include "reports/CReport.h"
#include "reports/CReportItemAdvancedDlg.h"
#include "reports/ReportItemChecks.h"
#include "reports/ReportSample.h"
#include "ui/Ui.h"
#include "views/CRegisterBrowseDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using velquist::ReportItem;
using velquist::ReportSample;

namespace {

// The list offers the first three types; an option text is shown as a value.
constexpr int kListedTypes = 3;

} // namespace

CReportItemDlg::CReportItemDlg(const ReportItem& entry, const velquist::CReport& report,
                               const velquist::DataItemCatalogue& catalogue, velquist::Ui& ui, QWidget* parent)
    : QDialog(parent), m_entry(entry), m_original(&entry), m_report(report), m_catalogue(catalogue), m_ui(ui)
{
    setWindowTitle("Edit Report Item");
    // The default editor runs the advanced dialog on the entry passed in and writes its result
    // back only on OK. Cancel returns false and leaves the entry untouched.
    editAdvanced = [this](ReportItem& e) {
        CReportItemAdvancedDlg dlg(e, m_catalogue, m_ui, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        e = dlg.Entry();
        return true;
    };
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Framework ranges: a place inside the report's grid.
    m_line = new QSpinBox(this);
    m_line->setRange(1, std::max(report.TotalLines(), 1));
    m_line->setValue(entry.line + 1);
    m_column = new QSpinBox(this);
    m_column->setRange(1, std::max(report.Width(), 1));
    m_column->setValue(entry.column + 1);
    auto* place = new QHBoxLayout;
    place->addWidget(m_line);
    place->addWidget(new QLabel("Column:", this));
    place->addWidget(m_column);
    place->addStretch();
    form->addRow("Line:", place);
    m_type = new QComboBox(this);
    const auto& types = ReportItem::ItemTypeTexts();
    for (int i = 0; i < kListedTypes; ++i)
        m_type->addItem(QString::fromUtf8(types[std::size_t(i)].data(), qsizetype(types[std::size_t(i)].size())));
    // DataValueText is not in the list, so it is shown as DataValue. Every other type value is
    // used directly as the combo index.
    m_type->setCurrentIndex(entry.itemType == ReportItem::DataValueText ? int(ReportItem::DataValue) : entry.itemType);
    form->addRow("Item &Type:", m_type);
    auto* registerRow = new QHBoxLayout;
    m_register = new QLabel(this);
    m_register->setMinimumWidth(260);
    m_change = new QPushButton("C&hange...", this);
    m_change->setAutoDefault(false);
    registerRow->addWidget(m_register, 1);
    registerRow->addWidget(m_change);
    form->addRow("Data Register:", registerRow);
    m_value = new QLineEdit(this);
    m_value->setMaxLength(int(ReportItem::kMaxTextLength));
    form->addRow("Item &Value:", m_value);
    m_format = new QLabel(this);
    form->addRow("Format:", m_format);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* advanced = buttons->addButton("&Advanced...", QDialogButtonBox::ActionRole);
    connect(advanced, &QPushButton::clicked, this, &CReportItemDlg::runAdvanced);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReportItemDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_change, &QPushButton::clicked, this, &CReportItemDlg::chooseDataItem);
    // activated fires only on a user's choice, not on the setCurrentIndex above, so construction
    // does not reset the entry.
    connect(m_type, &QComboBox::activated, this, &CReportItemDlg::typeChosen);
    // textEdited fires only when the user types, not on setText in refresh, so a data item's
    // sample never reaches m_entry.text.
    connect(m_value, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_entry.IsUserText())
            m_entry.text = text.toStdString();
    });
    refresh();
}

void CReportItemDlg::typeChosen(int index)
{
    // The combo index is the item type, since the list holds the first types in order.
    m_entry.itemType = index;
    if (m_entry.IsUserText()) {
        // Switching to user text drops the data item link and takes as the text whatever the value
        // field showed, which may be the previous sample.
        m_entry.dataItemKey = 0;
        m_entry.dataItem = nullptr;
        m_entry.text = m_value->text().toStdString();
    } else {
        m_entry.Resolve(&m_catalogue);
    }
    // The defaults are applied after the type or the data item is settled, and refresh then shows
    // them.
    ReportSample::ApplyDefaults(m_entry, m_entry.dataItem);
    refresh();
}

void CReportItemDlg::SetDataItem(std::uint32_t key)
{
    m_entry.dataItemKey = key;
    m_entry.Resolve(&m_catalogue);
    ReportSample::ApplyDefaults(m_entry, m_entry.dataItem);
    refresh();
}

void CReportItemDlg::chooseDataItem()
{
    CRegisterBrowseDlg dlg(m_catalogue, m_ui, 0, false, this);
    // The chooser opens on the current data item, which may be null.
    dlg.SelectItem(m_entry.dataItem);
    if (dlg.exec() == QDialog::Accepted)
        SetDataItem(dlg.Key());
}

void CReportItemDlg::runAdvanced()
{
    // The advanced editor works on a copy, so Cancel leaves m_entry untouched. On OK,
    // ReportSample::Refresh updates the entry for its data item before the widgets are redrawn.
    ReportItem copy = m_entry;
    if (editAdvanced && editAdvanced(copy)) {
        m_entry = copy;
        ReportSample::Refresh(m_entry, m_entry.dataItem);
        refresh();
    }
}

void CReportItemDlg::refresh()
{
    // The line and column spin boxes are not touched here; they are read only in accept.
    const bool userText = m_entry.IsUserText();
    // A user text is typed; the others show their data register and its sample.
    m_value->setReadOnly(!userText);
    m_value->setText(
        QString::fromStdString(userText ? m_entry.text : ReportSample::SampleText(m_entry, m_entry.dataItem)));
    m_register->setEnabled(!userText);
    m_change->setEnabled(!userText);
    m_register->setText(QString::fromStdString(ReportSample::RegisterText(m_entry, m_entry.dataItem)));
    m_format->setText(QString::fromStdString(m_entry.format));
}

bool CReportItemDlg::refuse(const std::string& message, QWidget* field)
{
    m_ui.MessageBox(message);
    // Focus goes to the field tied to the failed check. The result is always false.
    field->setFocus();
    return false;
}

void CReportItemDlg::accept()
{
    ReportItem candidate = m_entry;
    candidate.line = m_line->value() - 1;
    candidate.column = m_column->value() - 1;
    if (candidate.IsUserText())
        candidate.text = m_value->text().toStdString();
    using Checks = velquist::ReportItemChecks;
    // m_original lets the place check tell the edited entry apart from the report's other entries,
    // so the entry may keep its own place.
    if (std::string why = Checks::CheckPlace(m_report, m_original, candidate.line, candidate.column); !why.empty()) {
        refuse(why, m_line);
        return;
    }
    // Format and advanced failures both put focus on the type combo.
    if (std::string why = Checks::CheckFormat(candidate, candidate.dataItem); !why.empty()) {
        refuse(why, m_type);
        return;
    }
    if (std::string why = Checks::CheckAdvanced(candidate, m_catalogue); !why.empty()) {
        refuse(why, m_type);
        return;
    }
    // m_entry is replaced only after all three checks pass.
    m_entry = candidate;
    QDialog::accept();
}
