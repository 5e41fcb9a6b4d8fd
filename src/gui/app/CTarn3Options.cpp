/*
 * Edits one document's options in a dialog and applies them. The constructor reads each COM
 * number's stored device from the profile, builds the groups and fills them from the
 * DocumentOptions given. Device paths typed for a port are kept in m_deviceEdits until accept,
 * which checks the addresses and the options and then stores only the devices that differ. Run
 * ties it together: after OK it closes ports whose device changed, applies Options() through a
 * DeviceConnection and has the views redraw.
 */
#include "app/CTarn3Options.h"

#include "app/CCommDlg.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "text/CharacterSet.h"
#include "transfer/DeviceConnection.h"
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
#include <QAbstractItemView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

using velquist::CharacterSet;
using velquist::ComDevicePaths;
using velquist::DocumentOptions;

namespace {

// The edit counts this limit in characters, before the text is converted to bytes.
constexpr int kDescriptionLength = 32;
// COM1 to COM99. Index 0 of each port list is the no-port entry, so COM numbers and list indexes
// coincide.
constexpr int kPorts = 99;
constexpr int kMaxAddress = 99;
// Long enough to show any stored number whole, so that none is cut to two digits unseen;
// what the person types is held to two digits by the validator.
constexpr int kAddressFieldLength = 11;
// The description is held as bytes of the Windows Latin-1 page, like the file stores it.
constexpr int kDescriptionCodePage = 0;

// Converts description bytes from the document to text for the edit; ToBytes converts them back,
// and both use kDescriptionCodePage.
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
                             QWidget* parent, std::vector<ComDevicePaths::Device> devices)
    : QDialog(parent), m_settings(std::move(settings)), m_ui(ui), m_devices(std::move(devices))
{
    setWindowTitle(kWindowTitle);
    // Slot 0 stands for no port, so m_storedDevices is indexed directly by COM number, 0 to
    // kPorts.
    m_storedDevices.push_back({});
    // Each stored device is read once here. Later edits go into m_deviceEdits, which deviceOf
    // consults first.
    for (int port = 1; port <= kPorts; ++port)
        m_storedDevices.push_back(ComDevicePaths::PathFor(port, m_settings));

    m_type = new QComboBox(this);
    for (const char* name : DocumentOptions::ModelNames())
        m_type->addItem(QString::fromLatin1(name));
    // The type is shown but cannot be edited; fill keeps the number in m_model, so Options returns
    // it unchanged.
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
    // The dialog's size follows its contents and cannot be changed by dragging.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Filling comes last because it drives the port slots, which touch the device, adapter and
    // button widgets.
    fill(options);
}

QWidget* CTarn3Options::createCommunications()
{
    auto* box = new QGroupBox("Communications", this);
    m_protocol = new QComboBox(box);
    for (const char* name : DocumentOptions::ProtocolNames())
        m_protocol->addItem(QString::fromLatin1(name));
    m_port = new QComboBox(box);
    // Entry 0 is the no-port name. Entries 1 to 99 show the COM number with its device and
    // adapter, and onDeviceEdited rewrites them as a device is typed.
    m_port->addItem(QString::fromStdString(DocumentOptions::PortName(0)));
    for (int port = 1; port <= kPorts; ++port) {
        const std::string device = deviceOf(port);
        m_port->addItem(PortEntry(port, device, ComDevicePaths::AdapterOf(device, m_devices)));
    }
    m_port->setMaxVisibleItems(12);
    // The list shows the long entries whole; the closed box stays a sensible width.
    m_port->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_port->setMinimumContentsLength(24);
    // The open list is widened to its widest entry plus a margin, while the closed box keeps about
    // 24 characters.
    m_port->view()->setMinimumWidth(m_port->view()->sizeHintForColumn(0) + 24);

    // The device a COM number stands for: one of those present, or any path typed.
    m_device = new QComboBox(box);
    m_device->setEditable(true);
    m_device->setInsertPolicy(QComboBox::NoInsert);
    m_device->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_device->setMinimumContentsLength(24);
    // The drop-down shows each device with its adapter's name beside it; the field takes
    // the path alone.
    auto* model = new QStandardItemModel(0, 2, m_device);
    for (const ComDevicePaths::Device& d : m_devices)
        model->appendRow(
            {new QStandardItem(QString::fromStdString(d.path)), new QStandardItem(QString::fromStdString(d.adapter))});
    auto* list = new QTreeView(m_device);
    list->setRootIsDecorated(false);
    list->setHeaderHidden(true);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_device->setModel(model);
    m_device->setView(list);
    m_device->setModelColumn(0);
    // The columns are measured only after the view has the model, so that they are sized to the
    // rows.
    list->resizeColumnToContents(0);
    list->resizeColumnToContents(1);
    list->setMinimumWidth(list->columnWidth(0) + list->columnWidth(1) + 24);
    m_adapter = new QLabel(box);
    m_adapter->setObjectName("adapter");

    m_commSettings = new QPushButton("Comm &Settings...", box);
    m_commSettings->setAutoDefault(false);
    // Both slots run on every port change, including the one fill causes, so the button and the
    // device field always follow the selected port.
    connect(m_port, &QComboBox::currentIndexChanged, this, &CTarn3Options::updateCommSettingsButton);
    connect(m_port, &QComboBox::currentIndexChanged, this, &CTarn3Options::showDeviceOfPort);
    connect(m_device, &QComboBox::editTextChanged, this, &CTarn3Options::onDeviceEdited);
    connect(m_commSettings, &QPushButton::clicked, this, &CTarn3Options::OnCommSettings);

    auto* form = new QFormLayout(box);
    form->addRow("Protocol:", m_protocol);
    form->addRow("Com Port:", m_port);
    auto* deviceLabel = new QLabel("&Device:", box);
    deviceLabel->setBuddy(m_device);
    form->addRow(deviceLabel, m_device);
    form->addRow(QString(), m_adapter);
    form->addRow(QString(), m_commSettings);
    return box;
}

// For example, port 4 with device "/dev/ttyUSB0" and adapter "USB serial" gives PortName(4)
// followed by "  (/dev/ttyUSB0 - USB serial)". With no adapter the " - ..." part is left out; with
// no device only the port name remains.
QString CTarn3Options::PortEntry(int port, const std::string& device, const std::string& adapter)
{
    QString entry = QString::fromStdString(DocumentOptions::PortName(port));
    if (device.empty())
        return entry;
    entry += "  (" + QString::fromStdString(device);
    if (!adapter.empty())
        entry += " - " + QString::fromStdString(adapter);
    return entry + ")";
}

std::string CTarn3Options::deviceOf(int port) const
{
    // A typed device, even an empty one, wins over the stored one for as long as the dialog is
    // open.
    if (auto it = m_deviceEdits.find(port); it != m_deviceEdits.end())
        return it->second;
    // at() throws outside 0 to kPorts; the callers pass port-list indexes, which stay within that
    // range.
    return m_storedDevices.at(std::size_t(port));
}

void CTarn3Options::showDeviceOfPort()
{
    const int port = m_port->currentIndex();
    const QString text = port > 0 ? QString::fromStdString(deviceOf(port)) : QString();
    // The flag makes onDeviceEdited ignore the editTextChanged signals these setters send. Merely
    // showing a port's device therefore records no edit for it.
    m_showingDevice = true;
    // No port has no device, so the field is emptied and disabled.
    m_device->setEnabled(port > 0);
    // Select the list's own entry when there is one, so that picking another one always
    // counts as a change.
    m_device->setCurrentIndex(m_device->findText(text));
    // Setting the text afterwards shows the exact path even when the list has no entry for it and
    // findText gave -1.
    m_device->setEditText(text);
    m_showingDevice = false;
    const std::string device = port > 0 ? deviceOf(port) : std::string();
    showAdapter(ComDevicePaths::AdapterOf(device, m_devices));
}

void CTarn3Options::onDeviceEdited(const QString& text)
{
    const int port = m_port->currentIndex();
    if (m_showingDevice || port < 1)
        return;
    // Surrounding spaces are dropped. An empty result is still recorded, and ChangedDevices reads
    // it as a request for the default device.
    const std::string device = text.trimmed().toStdString();
    m_deviceEdits[port] = device;
    const std::string adapter = ComDevicePaths::AdapterOf(device, m_devices);
    // The port's list entry follows the typing at once, with the adapter looked up for the new
    // path.
    m_port->setItemText(port, PortEntry(port, device, adapter));
    showAdapter(adapter);
}

void CTarn3Options::showAdapter(const std::string& adapter)
{
    m_adapter->setText(QString::fromStdString(adapter));
    // The row takes room only for a USB adapter's name.
    if (auto* form = qobject_cast<QFormLayout*>(m_adapter->parentWidget()->layout()))
        form->setRowVisible(m_adapter, !adapter.empty());
}

std::map<int, std::string> CTarn3Options::ChangedDevices() const
{
    std::map<int, std::string> changed;
    // Only edited ports are compared. A changed port maps to the value as typed, empty included,
    // which accept passes to ComDevicePaths::Store.
    for (const auto& [port, device] : m_deviceEdits) {
        // An emptied field gives the number back its default device.
        const std::string& stored = m_storedDevices.at(std::size_t(port));
        // The default path is /dev/ttyS followed by one less than the port: COM1 is /dev/ttyS0.
        // Emptying COM3 while its stored path is /dev/ttyS2 is therefore no change.
        const std::string wanted = device.empty() ? "/dev/ttyS" + std::to_string(port - 1) : device;
        // Typing the stored device again, or typing another and going back, reports nothing for
        // that port.
        if (wanted != stored)
            changed[port] = device;
    }
    return changed;
}

QWidget* CTarn3Options::createAddresses()
{
    auto* box = new QGroupBox("Arm Addresses", this);
    auto* form = new QFormLayout(box);
    // Controller addresses are one or two digits (1..99; 0 leaves the arm unaddressed).
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), box);
    // One edit per element of m_addresses. Arm 0 is labelled "Arm 1 (Base)" and arm n is labelled
    // "Arm n+1".
    for (int arm = 0; arm < int(m_addresses.size()); ++arm) {
        auto* edit = new QLineEdit(box);
        edit->setValidator(digits);
        edit->setMaxLength(kAddressFieldLength);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("00000") + 12);
        m_addresses[arm] = edit;
        // Every change recolours that edit, including the one fill makes, so a stored address out
        // of range is marked from the start.
        connect(edit, &QLineEdit::textChanged, this, [this, arm] { markAddress(arm); });
        form->addRow(arm == 0 ? QString("Arm 1 (Base):") : QString("Arm %1:").arg(arm + 1), edit);
    }
    return box;
}

QWidget* CTarn3Options::createDisplay()
{
    auto* box = new QGroupBox("Display", this);
    m_codePage = new QComboBox(box);
    // The list index is the code page number that fill and Options pass to and from codePage.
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
    // A port number outside 0 to kPorts falls back to no port.
    m_port->setCurrentIndex(options.port >= 0 && options.port <= kPorts ? options.port : 0);
    for (std::size_t arm = 0; arm < m_addresses.size(); ++arm)
        m_addresses[arm]->setText(QString::number(options.addresses[arm]));
    m_codePage->setCurrentIndex(options.codePage);
    updateCommSettingsButton();
    // Both are also called directly, because setCurrentIndex sends no signal when the index does
    // not change, for example when the port stays at 0.
    showDeviceOfPort();
}

namespace {

// An address as the edit holds it is usable when empty (0) or 0..99.
bool AddressInRange(const QString& text)
{
    bool ok = true;
    // "" counts as 0 and passes, "42" passes, and "150" fails. Text that toInt cannot read fails
    // through ok.
    const int value = text.isEmpty() ? 0 : text.toInt(&ok);
    return ok && value >= 0 && value <= kMaxAddress;
}

// The same names as the form labels without the colon, used in the error message.
QString ArmName(int arm) { return arm == 0 ? QString("Arm 1 (Base)") : QString("Arm %1").arg(arm + 1); }

} // namespace

void CTarn3Options::markAddress(int arm)
{
    QLineEdit* edit = m_addresses.at(std::size_t(arm));
    const bool valid = AddressInRange(edit->text());
    // A number from the file that is no address stays as it is, marked, until corrected.
    edit->setStyleSheet(valid ? QString() : QString("QLineEdit { color: red; }"));
    edit->setToolTip(valid ? QString() : QString("Not a valid address: enter 1 to 99"));
}

bool CTarn3Options::addressesInRange()
{
    for (std::size_t arm = 0; arm < m_addresses.size(); ++arm) {
        QLineEdit* edit = m_addresses[arm];
        // Only the first bad address is reported; the focus and selection move to it so it can be
        // retyped at once.
        if (AddressInRange(edit->text()))
            continue;
        m_ui.MessageBox(QString("%1 address %2 is not valid.\nEnter an address from 1 to 99.")
                            .arg(ArmName(int(arm)), edit->text())
                            .toStdString());
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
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
    // Nothing is stored when either check fails, and the dialog stays open. Validate sees the same
    // values that Run later applies.
    if (!addressesInRange() || !Options().Validate(m_ui))
        return;
    // Device paths reach the profile only here, after both checks. Cancel discards every entry in
    // m_deviceEdits.
    for (const auto& [port, device] : ChangedDevices())
        ComDevicePaths::Store(port, device, m_settings);
    QDialog::accept();
}

void CTarn3Options::OnCommSettings()
{
    const int port = m_port->currentIndex();
    if (port < 1)
        return;
    // Line settings are read for the selected port and, when that dialog is confirmed, stored at
    // once, whether or not this dialog is accepted later.
    velquist::Dcb dcb = DocumentOptions::LineSettings(m_settings, port);
    CCommDlg dlg(QString("COM%1").arg(port), dcb, this);
    if (dlg.exec() == QDialog::Accepted)
        DocumentOptions::StoreLineSettings(m_settings, port, dcb);
}

// Line settings belong to a real COM number, so the button is off for no port; OnCommSettings
// checks the port again.
void CTarn3Options::updateCommSettingsButton() { m_commSettings->setEnabled(m_port->currentIndex() > 0); }

// Returns false only when the dialog is cancelled; the document and ports are left untouched then.
bool CTarn3Options::Run(QWidget* parent, velquist::CTarn3Doc& doc, velquist::PortRegistry& ports,
                        const velquist::ProfileFile& settings, velquist::Ui& ui)
{
    CTarn3Options dlg(DocumentOptions::FromDocument(doc), settings, ui, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // A port whose device changed is closed, so that every document on it reopens it on the
    // new device; this document reconnects at once.
    const auto changed = dlg.ChangedDevices();
    // Ports are closed before the options are applied, so a reconnect in ApplyOptions opens them
    // on the new device.
    for (const auto& entry : changed)
        ports.ClosePort(entry.first);
    velquist::DeviceConnection connection(doc, ports);
    const bool reconnected = connection.ApplyOptions(dlg.Options());
    // When ApplyOptions did not reconnect but the document still holds a port whose device
    // changed, Identify(false) is run on that connection.
    if (!reconnected && doc.PortHeld() && changed.count(doc.Port()))
        connection.Identify(false);
    // The code page may have changed: the views redraw their texts.
    doc.UpdateAllViews();
    return true;
}
