/*
 * Edits one database record in a dialog and checks it before closing. The constructor splits the
 * record text into key, PIN and three fields, decodes each from the controller's character set
 * into its widget, and installs a default enterHid that runs the HID dialog. OnEnterHid passes the
 * current key, or the default key when blank, to enterHid and writes back what it returns. accept
 * encodes every entry back, lets DatabaseRecord::Check judge them, and only on success joins them
 * into m_record for Record() to return.
 */
#include "database/CDatabaseEditDlg.h"

#include "database/CHIDFormatDlg.h"
#include "database/DatabaseRecord.h"
#include "database/HidKey.h"
#include "text/CharacterSet.h"
#include "ui/Ui.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using velquist::CharacterSet;
using velquist::DatabaseRecord;

namespace {

// The database's texts are in the controller's default character set.
constexpr int kCharacterSet = 0;

QString fromController(const std::string& bytes)
{
    // Turns controller code-page bytes into UTF-8, so QString gets the text as the display would
    // show it.
    return QString::fromStdString(CharacterSet::DecodeToUtf8(kCharacterSet, bytes));
}

// A field in the controller's code page; nothing when it holds a character the display cannot
// show (the encoder marks those with a NUL, which no field may hold either).
std::optional<std::string> toController(const QString& text)
{
    // NUL serves as the encoder's replacement character, so any NUL in the result flags a
    // character the code page lacks, or a NUL already in the text; both are refused.
    std::string bytes = CharacterSet::EncodeFromUtf8(kCharacterSet, text.toStdString(), '\0');
    if (bytes.find('\0') != std::string::npos)
        return std::nullopt;
    return bytes;
}

} // namespace

CDatabaseEditDlg::CDatabaseEditDlg(const std::string& record, velquist::Ui& ui, const QFont& keyFont, QWidget* parent)
    : QDialog(parent), m_ui(ui)
{
    setWindowTitle("Edit Database Record");
    const DatabaseRecord r = DatabaseRecord::Split(record);

    m_key = new QLineEdit(fromController(r.key), this);
    m_key->setFont(keyFont);
    // Wide enough for 24 zero digits in the key font.
    m_key->setMinimumWidth(QFontMetrics(keyFont).horizontalAdvance(QString(24, '0')));
    m_pin = new QLineEdit(QString::number(r.pin), this);
    // Caps typing at six characters; whether the value is a number and in range is left to
    // DatabaseRecord::Check on OK.
    m_pin->setMaxLength(6);
    m_pin->setMaximumWidth(QFontMetrics(font()).horizontalAdvance("000000000"));
    m_hid = new QPushButton("< Enter in &HID Format...", this);
    // Without this, Enter in a field could press the HID button instead of OK.
    m_hid->setAutoDefault(false);
    connect(m_hid, &QPushButton::clicked, this, &CDatabaseEditDlg::OnEnterHid);

    auto* keyLabel = new QLabel("&Raw Card Data:", this);
    keyLabel->setBuddy(m_key);
    auto* pinLabel = new QLabel("&PIN #:", this);
    pinLabel->setBuddy(m_pin);

    auto* fields = new QGroupBox("Additional data fields associated with this card", this);
    m_field1 = new QLineEdit(fromController(r.field1), fields);
    m_field2 = new QLineEdit(fromController(r.field2), fields);
    m_field3 = new QPlainTextEdit(fromController(r.field3), fields);
    // Tab moves to the next control instead of inserting a tab into the multi-line field.
    m_field3->setTabChangesFocus(true);
    // Room for three text lines plus 12 pixels of frame and margin.
    m_field3->setFixedHeight(QFontMetrics(font()).lineSpacing() * 3 + 12);
    auto* fieldGrid = new QGridLayout(fields);
    const char* labels[] = {"Field &1:", "Field &2:", "Field &3:"};
    QWidget* edits[] = {m_field1, m_field2, m_field3};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(labels[i], fields);
        label->setBuddy(edits[i]);
        fieldGrid->addWidget(label, i, 0, Qt::AlignTop);
        fieldGrid->addWidget(edits[i], i, 1);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(keyLabel, 0, 0);
    grid->addWidget(m_key, 0, 1);
    grid->addWidget(m_hid, 0, 2);
    grid->addWidget(pinLabel, 1, 0);
    grid->addWidget(m_pin, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Accepted goes to the overriding accept so the checks run; Cancel goes straight to
    // QDialog::reject and leaves m_record empty.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDatabaseEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(fields);
    layout->addWidget(buttons);

    // Runs the HID dialog modally; on Cancel it returns nothing, so OnEnterHid keeps the key
    // unchanged.
    enterHid = [this](const QString& key) -> std::optional<QString> {
        CHIDFormatDlg dlg(key, m_ui, this);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Key();
    };
    m_key->setFocus();
}

void CDatabaseEditDlg::OnEnterHid()
{
    // Only a blank check trims; a non-blank key is passed as typed, surrounding spaces included.
    const QString key = m_key->text().trimmed().isEmpty() ? QString(velquist::HidKey::kDefaultKey) : m_key->text();
    if (const std::optional<QString> built = enterHid(key))
        m_key->setText(*built);
    m_key->setFocus();
}

void CDatabaseEditDlg::accept()
{
    // All five entries are encoded before any is judged, so an unshowable character anywhere gives
    // the one character message.
    const std::optional<std::string> key = toController(m_key->text());
    const std::optional<std::string> pin = toController(m_pin->text());
    const std::optional<std::string> f1 = toController(m_field1->text());
    const std::optional<std::string> f2 = toController(m_field2->text());
    const std::optional<std::string> f3 = toController(m_field3->toPlainText());
    // Returning without QDialog::accept keeps the dialog open for correction.
    if (!key || !pin || !f1 || !f2 || !f3) {
        m_ui.MessageBox(DatabaseRecord::kCharacterText);
        return;
    }
    // Check returns an empty string when all entries pass; otherwise its text is compared with
    // known messages to pick the field to focus.
    const std::string message = DatabaseRecord::Check(*key, *pin, *f1, *f2, *f3);
    if (!message.empty()) {
        m_ui.MessageBox(message);
        // Key and PIN failures select the offending field; other messages leave focus where it is.
        if (message == DatabaseRecord::kKeyEmptyText || message == DatabaseRecord::kKeyNotHexText) {
            m_key->setFocus();
            m_key->selectAll();
        } else if (message == DatabaseRecord::kPinNotNumberText || message == DatabaseRecord::kPinRangeText) {
            m_pin->setFocus();
            m_pin->selectAll();
        }
        return;
    }
    // The only place m_record is set, so Record() stays empty unless OK succeeded.
    m_record = DatabaseRecord::From(*key, *pin, *f1, *f2, *f3).Join();
    QDialog::accept();
}
