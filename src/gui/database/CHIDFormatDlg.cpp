/*
 * Edits a card key as HID facility and card numbers. The constructor decodes the incoming key into
 * extended, facility and card values; each edit of facility or card recomputes the read-only
 * extended code through updateExtended. accept checks each field against HidKey's maximum before
 * closing, and Key builds the new key from the two fields with HidKey::Build.
 */
#include "database/CHIDFormatDlg.h"

#include "database/HidKey.h"
#include "text/Format.h"
#include "ui/Ui.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

using velquist::HidKey;

namespace {

// An integer field as the framework's data exchange reads it: blanks around digits.
std::optional<int> fieldValue(const QLineEdit* edit, int maximum)
{
    bool ok = false;
    // Spaces around the digits are accepted: " 42 " reads as 42, while an empty field or "4a"
    // fails.
    const int value = edit->text().trimmed().toInt(&ok);
    // Negative values and values above the field's maximum are refused like non-numbers.
    if (!ok || value < 0 || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace

CHIDFormatDlg::CHIDFormatDlg(const QString& key, velquist::Ui& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setWindowTitle("HID Card Data Encoding");
    const HidKey hid = HidKey::Decode(key.toStdString());

    m_extended = new QLineEdit(QString::number(hid.extended), this);
    // The extended code is derived only, so it can neither be typed in nor take focus.
    m_extended->setReadOnly(true);
    m_extended->setFocusPolicy(Qt::NoFocus);
    m_facility = new QLineEdit(QString::number(hid.facility), this);
    // The length limits only cap typing; the range is still checked by fieldValue.
    m_facility->setMaxLength(3);
    m_card = new QLineEdit(QString::number(hid.card), this);
    m_card->setMaxLength(5);
    for (QLineEdit* edit : {m_extended, m_facility, m_card})
        edit->setMaximumWidth(90);
    // Each keystroke in either field recomputes the extended code.
    connect(m_facility, &QLineEdit::textChanged, this, &CHIDFormatDlg::updateExtended);
    connect(m_card, &QLineEdit::textChanged, this, &CHIDFormatDlg::updateExtended);

    auto* form = new QFormLayout;
    form->addRow("Extended Code: (0-4095)", m_extended);
    form->addRow("&Facility Code: (0-255)", m_facility);
    form->addRow("&Card #: (0-65535)", m_card);

    auto* format = new QGroupBox("Format", this);
    m_bits26 = new QRadioButton("&26-bit (standard)", format);
    m_bits37 = new QRadioButton("37-bit", format);
    m_bits26->setChecked(true);
    m_bits37->setEnabled(false); // only the 26-bit layout is known
    auto* formatLayout = new QVBoxLayout(format);
    formatLayout->addWidget(m_bits26);
    formatLayout->addWidget(m_bits37);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CHIDFormatDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(format);
    layout->addWidget(buttons);
    m_facility->setFocus();
    m_facility->selectAll();
}

void CHIDFormatDlg::updateExtended()
{
    const auto facility = fieldValue(m_facility, HidKey::kMaxFacility);
    const auto card = fieldValue(m_card, HidKey::kMaxCard);
    // An invalid field blanks the extended code instead of leaving a stale value.
    m_extended->setText(facility && card ? QString::number(HidKey::ExtendedCode(*facility, *card)) : QString());
}

void CHIDFormatDlg::accept()
{
    // Facility is checked first, so only the first failing field is reported and selected.
    if (!fieldValue(m_facility, HidKey::kMaxFacility)) {
        m_ui.MessageBox(velquist::Format("Please enter an integer between 0 and %d.", HidKey::kMaxFacility));
        m_facility->setFocus();
        m_facility->selectAll();
        return;
    }
    if (!fieldValue(m_card, HidKey::kMaxCard)) {
        m_ui.MessageBox(velquist::Format("Please enter an integer between 0 and %d.", HidKey::kMaxCard));
        m_card->setFocus();
        m_card->selectAll();
        return;
    }
    QDialog::accept();
}

QString CHIDFormatDlg::Key() const
{
    // An invalid field counts as 0; after a successful accept both fields are valid.
    const int facility = fieldValue(m_facility, HidKey::kMaxFacility).value_or(0);
    const int card = fieldValue(m_card, HidKey::kMaxCard).value_or(0);
    return QString::fromStdString(HidKey::Build(facility, card));
}
