/*
 * Edits the reference register, the offset flag, the format and the print condition of a
 * ReportItem on a private copy, m_entry. refresh recomputes the reference label and the offset
 * checkbox; it runs from the constructor and from SetReference, which the register chooser also
 * uses. accept gathers the widgets into a candidate and checks it with
 * ReportItemChecks::CheckAdvanced against the catalogue. m_entry is replaced only when the check
 * passes, so a refused OK leaves both the copy and the dialog unchanged.
 */
#include "reports/CReportItemAdvancedDlg.h"

#include "model/DataItemCatalogue.h"
#include "reports/ReportItemChecks.h"
#include "reports/ReportSample.h"
#include "ui/Ui.h"
#include "views/CRegisterBrowseDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using velquist::ReportItem;

CReportItemAdvancedDlg::CReportItemAdvancedDlg(const ReportItem& entry, const velquist::DataItemCatalogue& catalogue,
                                               velquist::Ui& ui, QWidget* parent)
    : QDialog(parent), m_entry(entry), m_catalogue(catalogue), m_ui(ui)
{
    setWindowTitle("Advanced Report Item Options");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* referenceRow = new QHBoxLayout;
    m_reference = new QLabel(this);
    m_reference->setMinimumWidth(240);
    auto* change = new QPushButton("C&hange...", this);
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, &CReportItemAdvancedDlg::chooseReference);
    referenceRow->addWidget(m_reference, 1);
    referenceRow->addWidget(change);
    form->addRow("Reference Register:", referenceRow);
    layout->addLayout(form);
    m_offset = new QCheckBox("Use reference register's value as the offset for this item", this);
    // Any nonzero stored flag shows as checked.
    m_offset->setChecked(entry.referenceAsOffset != 0);
    layout->addWidget(m_offset);

    auto* more = new QFormLayout;
    m_format = new QLineEdit(QString::fromStdString(entry.format), this);
    m_format->setMaxLength(int(ReportItem::kMaxFormatLength));
    // A user-text entry has no format to change: the field is disabled and accept leaves its
    // format as it was.
    m_format->setEnabled(!entry.IsUserText());
    more->addRow("Use alternate print format :", m_format);
    m_condition = new QComboBox(this);
    for (std::string_view text : ReportItem::ConditionTexts())
        m_condition->addItem(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // The combo index is the stored printCondition, so the order of ConditionTexts must match the
    // condition values.
    m_condition->setCurrentIndex(entry.printCondition);
    more->addRow("Restrictions:", m_condition);
    layout->addLayout(more);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReportItemAdvancedDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // refresh runs last because it needs m_reference and m_offset. It may uncheck the box set
    // above when the offset is not allowed.
    refresh();
}

void CReportItemAdvancedDlg::SetReference(std::uint32_t key)
{
    m_entry.referenceKey = key;
    refresh();
}

void CReportItemAdvancedDlg::chooseReference()
{
    CRegisterBrowseDlg dlg(m_catalogue, m_ui, 0, false, this);
    // Key 0 means no reference, so nothing is looked up and the chooser opens with no selection.
    dlg.SelectItem(m_entry.referenceKey ? m_catalogue.FindDataItem(m_entry.referenceKey) : nullptr);
    if (dlg.exec() == QDialog::Accepted)
        SetReference(dlg.Key());
}

void CReportItemAdvancedDlg::refresh()
{
    const velquist::CParam* reference = m_entry.referenceKey ? m_catalogue.FindDataItem(m_entry.referenceKey) : nullptr;
    QString name = velquist::ReportSample::kNone;
    if (reference) {
        name = QString::fromStdString(reference->name);
        if (reference->elements != 0)
            name += QString("(%1)").arg(ReportItem::ElementOf(m_entry.referenceKey));
    }
    m_reference->setText(name);
    // The offset needs an integral reference and a data item with elements to index.
    const bool allowed = velquist::ReportItemChecks::OffsetAllowed(m_entry.dataItem, reference);
    m_offset->setEnabled(allowed);
    // Unchecking here means accept stores 0 for the flag whenever the offset is not allowed.
    if (!allowed)
        m_offset->setChecked(false);
}

void CReportItemAdvancedDlg::accept()
{
    ReportItem candidate = m_entry;
    // The flag is stored as exactly 1 or 0.
    candidate.referenceAsOffset = m_offset->isChecked() ? 1 : 0;
    candidate.printCondition = m_condition->currentIndex();
    if (!candidate.IsUserText())
        candidate.format = m_format->text().toStdString();
    const std::string message = velquist::ReportItemChecks::CheckAdvanced(candidate, m_catalogue);
    if (!message.empty()) {
        // The message is shown, and the dialog stays open with m_entry unchanged.
        m_ui.MessageBox(message);
        return;
    }
    m_entry = candidate;
    QDialog::accept();
}
