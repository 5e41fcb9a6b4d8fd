#pragma once

#include "document/DocumentOptions.h"
#include "platform/ProfileFile.h"

#include <QDialog>

#include "platform/ComDevicePaths.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velquist {
class CTarn3Doc;
class PortRegistry;
class Ui;
} // namespace velquist

// "Options for this Tarnvale III": the port, protocol, arm addresses, code page and
// description of one configuration document, and the line settings and the device of the
// chosen port. Each COM number is listed with the device it stands for; the device can be
// picked from the serial devices present or typed, and is stored for the COM number in the
// settings file on OK. OK runs the address checks and keeps the dialog open when they
// refuse; applying the accepted options to the document is the caller's part (see Run).
class CTarn3Options : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kWindowTitle = "Options for this Tarnvale III";

    // `settings` holds the ports' line settings; the address checks ask through `ui`.
    // `devices` are the serial devices offered (by default those present in /dev).
    CTarn3Options(const velquist::DocumentOptions& options, velquist::ProfileFile settings, velquist::Ui& ui,
                  QWidget* parent = nullptr,
                  std::vector<velquist::ComDevicePaths::Device> devices = velquist::ComDevicePaths::Available());

    // Shows the dialog for `doc` and applies it on OK; true when it was applied.
    static bool Run(QWidget* parent, velquist::CTarn3Doc& doc, velquist::PortRegistry& ports,
                    const velquist::ProfileFile& settings, velquist::Ui& ui);

    // The options as the controls hold them (after OK: the accepted ones).
    velquist::DocumentOptions Options() const;
    // The COM numbers whose device the person changed, with the new device paths (stored in
    // the settings file on OK).
    std::map<int, std::string> ChangedDevices() const;
    // "Com 1  (/dev/ttyS0)", with the adapter's name for a USB adapter.
    static QString PortEntry(int port, const std::string& device, const std::string& adapter);

    QComboBox* typeList() const { return m_type; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QComboBox* protocolList() const { return m_protocol; }
    QComboBox* portList() const { return m_port; }
    QLineEdit* addressEdit(int arm) const { return m_addresses.at(arm); }
    QComboBox* deviceList() const { return m_device; }
    QLabel* adapterLabel() const { return m_adapter; }
    QComboBox* codePageList() const { return m_codePage; }
    QPushButton* commSettingsButton() const { return m_commSettings; }

public slots:
    void accept() override;
    // "Comm &Settings...": the line settings of the selected port.
    void OnCommSettings();

private:
    QWidget* createCommunications();
    QWidget* createAddresses();
    QWidget* createDisplay();
    void fill(const velquist::DocumentOptions& options);
    void updateCommSettingsButton();
    void showDeviceOfPort();
    void onDeviceEdited(const QString& text);
    void showAdapter(const std::string& adapter);
    std::string deviceOf(int port) const;
    void markAddress(int arm);
    bool addressesInRange();

    velquist::ProfileFile m_settings;
    velquist::Ui& m_ui;
    int m_model = 7;
    QComboBox* m_type = nullptr;
    QLineEdit* m_description = nullptr;
    QComboBox* m_protocol = nullptr;
    QComboBox* m_port = nullptr;
    std::array<QLineEdit*, 6> m_addresses{};
    QComboBox* m_codePage = nullptr;
    QPushButton* m_commSettings = nullptr;
    QComboBox* m_device = nullptr;
    QLabel* m_adapter = nullptr;
    std::vector<velquist::ComDevicePaths::Device> m_devices;
    std::vector<std::string> m_storedDevices; // by COM number, as the settings held them
    std::map<int, std::string> m_deviceEdits; // COM number -> device typed or picked
    bool m_showingDevice = false;
};
