#pragma once

#include "document/DocumentOptions.h"
#include "platform/ProfileFile.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velquist {
class CTarn3Doc;
class PortRegistry;
class Ui;
} // namespace velquist

// "Options for this Tarnvale III": the port, protocol, arm addresses, code page and
// description of one configuration document, and the line settings of the chosen port.
// OK runs the address checks and keeps the dialog open when they refuse; applying the
// accepted options to the document is the caller's part (see Run).
class CTarn3Options : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kWindowTitle = "Options for this Tarnvale III";

    // `settings` holds the ports' line settings; the address checks ask through `ui`.
    CTarn3Options(const velquist::DocumentOptions& options, velquist::ProfileFile settings, velquist::Ui& ui,
                  QWidget* parent = nullptr);

    // Shows the dialog for `doc` and applies it on OK; true when it was applied.
    static bool Run(QWidget* parent, velquist::CTarn3Doc& doc, velquist::PortRegistry& ports,
                    const velquist::ProfileFile& settings, velquist::Ui& ui);

    // The options as the controls hold them (after OK: the accepted ones).
    velquist::DocumentOptions Options() const;

    QComboBox* typeList() const { return m_type; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QComboBox* protocolList() const { return m_protocol; }
    QComboBox* portList() const { return m_port; }
    QLineEdit* addressEdit(int arm) const { return m_addresses.at(arm); }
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
};
