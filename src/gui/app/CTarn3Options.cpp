#include "app/CTarn3Options.h"

#include "app/CCommDlg.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "text/CharacterSet.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using velquist::CharacterSet;
using velquist::DocumentOptions;

namespace {

constexpr int kDescriptionLength = 32;
constexpr int kPorts = 99;
// The description is held as bytes of the Windows Latin-1 page, like the file stores it.
constexpr int kDescriptionCodePage = 0;

QString FromBytes(const std::string& bytes)
{
    return QString::fromStdString(CharacterSet::DecodeToUtf8(kDescriptionCodePage, bytes));
}

std::string ToBytes(const QString& text)
{
    return CharacterSet::EncodeFromUtf8(kDescriptionCodePage, text.toStdString());
}

} // namespace

CTarn3Options::CTarn3Options(const DocumentOptions& options, velquist::ProfileFile settings, velquist::Ui& ui,
                             QWidget* parent)
    : QDialog(parent), m_settings(std::move(settings)), m_ui(ui)
{
    setWindowTitle(kWindowTitle);

    m_type = new QComboBox(this);
    for (const char* name : DocumentOptions::ModelNames())
        m_type->addItem(QString::fromLatin1(name));
    m_type->setEnabled(false);
    m_description = new QLineEdit(this);
    m_description->setMaxLength(kDescriptionLength);

    auto* top = new QFormLayout;
    top->addRow("Type:", m_type);
    top->addRow("Description:", m_description);

    auto* left = new QVBoxLayout;
    left->addWidget(createCommunications());
    left->addWidget(createDisplay());
    left->addStretch();
    auto* groups = new QHBoxLayout;
    groups->addLayout(left, 1);
    groups->addWidget(createAddresses());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fill(options);
}

QWidget* CTarn3Options::createCommunications()
{
    auto* box = new QGroupBox("Communications", this);
    m_protocol = new QComboBox(box);
    for (const char* name : DocumentOptions::ProtocolNames())
        m_protocol->addItem(QString::fromLatin1(name));
    m_port = new QComboBox(box);
    for (int port = 0; port <= kPorts; ++port)
        m_port->addItem(QString::fromStdString(DocumentOptions::PortName(port)));
    m_port->setMaxVisibleItems(12);
    m_commSettings = new QPushButton("Comm &Settings...", box);
    m_commSettings->setAutoDefault(false);
    connect(m_port, &QComboBox::currentIndexChanged, this, &CTarn3Options::updateCommSettingsButton);
    connect(m_commSettings, &QPushButton::clicked, this, &CTarn3Options::OnCommSettings);

    auto* form = new QFormLayout(box);
    form->addRow("Protocol:", m_protocol);
    form->addRow("Com Port:", m_port);
    form->addRow(QString(), m_commSettings);
    return box;
}

QWidget* CTarn3Options::createAddresses()
{
    auto* box = new QGroupBox("Arm Addresses", this);
    auto* form = new QFormLayout(box);
    // Controller addresses are one or two digits (1..99; 0 leaves the arm unaddressed).
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), box);
    for (int arm = 0; arm < int(m_addresses.size()); ++arm) {
        auto* edit = new QLineEdit(box);
        edit->setValidator(digits);
        edit->setMaxLength(2);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("0000") + 12);
        m_addresses[arm] = edit;
        form->addRow(arm == 0 ? QString("Arm 1 (Base):") : QString("Arm %1:").arg(arm + 1), edit);
    }
    return box;
}

QWidget* CTarn3Options::createDisplay()
{
    auto* box = new QGroupBox("Display", this);
    m_codePage = new QComboBox(box);
    for (int i = 0; i < CharacterSet::kCount; ++i)
        m_codePage->addItem(QString::fromStdString(std::string(CharacterSet::ListText(i))));
    auto* layout = new QVBoxLayout(box);
    auto* label = new QLabel("Display Text program code data using:", box);
    label->setBuddy(m_codePage);
    layout->addWidget(label);
    layout->addWidget(m_codePage);
    return box;
}

void CTarn3Options::fill(const DocumentOptions& options)
{
    m_model = options.model;
    // Index 8 (a display terminal answered) has no entry: no selection.
    m_type->setCurrentIndex(options.model >= 0 && options.model < m_type->count() ? options.model : -1);
    m_description->setText(FromBytes(options.description));
    m_protocol->setCurrentIndex(options.protocol);
    m_port->setCurrentIndex(options.port >= 0 && options.port <= kPorts ? options.port : 0);
    for (std::size_t arm = 0; arm < m_addresses.size(); ++arm)
        m_addresses[arm]->setText(QString::number(options.addresses[arm]));
    m_codePage->setCurrentIndex(options.codePage);
    updateCommSettingsButton();
}

DocumentOptions CTarn3Options::Options() const
{
    DocumentOptions o;
    o.model = m_model;
    o.description = ToBytes(m_description->text());
    o.protocol = m_protocol->currentIndex();
    o.port = m_port->currentIndex();
    // An empty edit counts as 0, which the address checks then refuse or question.
    for (std::size_t arm = 0; arm < m_addresses.size(); ++arm)
        o.addresses[arm] = m_addresses[arm]->text().toInt();
    o.codePage = m_codePage->currentIndex();
    return o;
}

void CTarn3Options::accept()
{
    if (Options().Validate(m_ui))
        QDialog::accept();
}

void CTarn3Options::OnCommSettings()
{
    const int port = m_port->currentIndex();
    if (port < 1)
        return;
    velquist::Dcb dcb = DocumentOptions::LineSettings(m_settings, port);
    CCommDlg dlg(QString("COM%1").arg(port), dcb, this);
    if (dlg.exec() == QDialog::Accepted)
        DocumentOptions::StoreLineSettings(m_settings, port, dcb);
}

void CTarn3Options::updateCommSettingsButton() { m_commSettings->setEnabled(m_port->currentIndex() > 0); }

bool CTarn3Options::Run(QWidget* parent, velquist::CTarn3Doc& doc, velquist::PortRegistry& ports,
                        const velquist::ProfileFile& settings, velquist::Ui& ui)
{
    CTarn3Options dlg(DocumentOptions::FromDocument(doc), settings, ui, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.Options().Apply(doc, ports);
    // The code page may have changed: the views redraw their texts.
    doc.UpdateAllViews();
    return true;
}
