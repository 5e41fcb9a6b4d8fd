/*
 * Qt Test cases for the smaller dialogs: serial settings (CCommDlg), per-document options
 * (CTarn3Options), general options (CAppOptionsDlg), toolbar setup (CToolDlg) and the list chooser
 * (CStringArrayDialog). Most cases build a dialog on a value or on a ProfileFile in a TempDir, set
 * its widgets through accessors, call accept or reject, and then read back the value, the file, or
 * the messages gathered by ScriptedUi. Dialogs opened modally by a static Run or Choose are driven
 * through WhenModal, which queues the test's steps to run once the modal loop starts. Cases that
 * need a document or an open port use DocumentFixture or TransferFixture.
 */
#include "app/CAppOptionsDlg.h"
#include "app/CCommDlg.h"
#include "app/CStringArrayDialog.h"
#include "app/CTarn3Options.h"
#include "app/CToolDlg.h"
#include "app/HelpWindow.h"
#include "app/CMainFrame.h"
#include "transfer/DeviceConnection.h"
#include "document/DocumentOptions.h"
#include "platform/FileIo.h"
#include "platform/ProfileFile.h"

#include "DocumentFixture.h"
#include "ScriptedUi.h"
#include "TempDir.h"
#include "TransferFixture.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

using velquist::Dcb;
using velquist::DocumentOptions;
using velquist::MsgResult;
using velquist::ProfileFile;
using velquist::test::ScriptedUi;
using velquist::test::TempDir;

// Registers both types with the meta-type system so they can be data-table columns for
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(velquist::Dcb)
Q_DECLARE_METATYPE(CToolDlg::Settings)

namespace {

// Runs `step` on the modal dialog of type Dlg once its exec() has started.
template <class Dlg>
void WhenModal(std::function<void(Dlg*)> step)
{
    // A zero-delay timer only fires from a running event loop, so the step runs inside the
    // dialog's exec(); WhenModal must therefore be called before the call that opens the dialog.
    QTimer::singleShot(0, [step] {
        auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
        if (!dlg) {
            // Do not leave some other modal dialog waiting for ever.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
            // QFAIL returns from the lambda, so step is never called with a null dialog.
            QFAIL("the expected dialog is not open");
        }
        step(dlg);
    });
}

// Sets only rate, data bits, parity and stop bits; the other Dcb members keep their defaults,
// which makes whole-Dcb comparisons depend on these four alone.
Dcb MakeDcb(std::uint32_t rate, int byteSize, int parity, int stopBits)
{
    Dcb dcb;
    dcb.BaudRate = rate;
    dcb.ByteSize = std::uint8_t(byteSize);
    dcb.Parity = std::uint8_t(parity);
    dcb.StopBits = std::uint8_t(stopBits);
    return dcb;
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // ---- CCommDlg ----
    void commDlgPreselects_data()
    {
        QTest::addColumn<Dcb>("dcb");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("dataParity");
        // Each row is a Dcb and the two list texts the dialog must preselect for it.
        QTest::newRow("8N2") << MakeDcb(38400, 8, Dcb::NoParity, Dcb::TwoStopBits) << "38400"
                             << "8 Bits None (2 stop bits)";
        // A rate the list does not offer falls back to showing 38400.
        QTest::newRow("115200 is not offered") << MakeDcb(115200, 8, Dcb::NoParity, Dcb::OneStopBit) << "38400"
                                               << "8 Bits None";
        QTest::newRow("9600 7E1") << MakeDcb(9600, 7, Dcb::EvenParity, Dcb::OneStopBit) << "9600"
                                  << "7 Bits Even";
        // The trailing space is part of the list text for odd parity.
        QTest::newRow("600 8O1") << MakeDcb(600, 8, Dcb::OddParity, Dcb::OneStopBit) << "600"
                                 << "8 Bits Odd ";
        // Mark parity has no entry of its own and shows as "None".
        QTest::newRow("mark parity adds nothing") << MakeDcb(19200, 7, Dcb::MarkParity, Dcb::OneStopBit) << "19200"
                                                  << "7 Bits None";
    }
    void commDlgPreselects()
    {
        QFETCH(Dcb, dcb);
        CCommDlg dlg("COM3", dcb);
        QCOMPARE(dlg.windowTitle(), QString("Settings for COM3"));
        // Seven baud rates and seven data/parity entries are offered.
        QCOMPARE(dlg.baudList()->count(), 7);
        QCOMPARE(dlg.dataParityList()->count(), 7);
        QTEST(dlg.baudList()->currentText(), "baud");
        QTEST(dlg.dataParityList()->currentText(), "dataParity");
    }

    void commDlgOkWritesBackCancelKeeps()
    {
        const Dcb before = MakeDcb(38400, 8, Dcb::NoParity, Dcb::OneStopBit);
        Dcb dcb = before;
        {
            CCommDlg dlg("COM1", dcb);
            dlg.baudList()->setCurrentText("4800");
            dlg.dataParityList()->setCurrentText("8 Bits None (2 stop bits)");
            // Reject leaves dcb as it was, even though the lists were changed.
            dlg.reject();
        }
        QCOMPARE(dcb, before);
        {
            CCommDlg dlg("COM1", dcb);
            dlg.baudList()->setCurrentText("4800");
            dlg.dataParityList()->setCurrentText("7 Bits Odd ");
            // Accept writes the chosen rate and entry back into the Dcb the dialog was given.
            dlg.accept();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        // "7 Bits Odd " becomes 7 data bits, odd parity and one stop bit.
        QCOMPARE(dcb, MakeDcb(4800, 7, Dcb::OddParity, Dcb::OneStopBit));
    }

    // ---- CTarn3Options ----
    void optionsFillFromDocument_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("typeText");
        QTest::newRow("6B6") << 7 << "Type 6B6: 6-Arm 6-Meter Blender";
        QTest::newRow("1R") << 0 << "Type 1R: 1-Arm (retrofit)";
        // Model 8 has no entry in the type list, so nothing is shown.
        QTest::newRow("display terminal has no entry") << 8 << "";
    }
    void optionsFillFromDocument()
    {
        velquist::test::DocumentFixture fixture;
        auto doc = fixture.NewDocument();
        QFETCH(int, model);
        QVERIFY(doc->SetModel(model));
        doc->SetDescription("North bay");
        doc->SetProtocol(velquist::CTarn3Doc::Terminal);
        doc->SetPort(12);
        // The stored addresses include both 0 and 99, the ends of the range.
        const std::array<int, 6> stored{7, 8, 9, 0, 11, 99};
        for (int arm = 0; arm < 6; ++arm)
            doc->SetArmAddress(arm, stored[std::size_t(arm)]);
        doc->SetCodePage(4);

        TempDir dir;
        CTarn3Options dlg(DocumentOptions::FromDocument(*doc), ProfileFile(dir / "VQ3X.INI"), fixture.ui);
        QCOMPARE(dlg.windowTitle(), QString("Options for this Tarnvale III"));
        // The type list is disabled, so the model cannot be changed here.
        QVERIFY(!dlg.typeList()->isEnabled());
        QCOMPARE(dlg.typeList()->count(), 8);
        QTEST(dlg.typeList()->currentText(), "typeText");
        QCOMPARE(dlg.descriptionEdit()->text(), QString("North bay"));
        QCOMPARE(dlg.protocolList()->currentText(), QString("Terminal    (CR/LF)"));
        // "Not Assigned" plus Com 1 to 99; with no stored device, Com n shows /dev/ttyS(n-1), so
        // Com 12 shows ttyS11.
        QCOMPARE(dlg.portList()->count(), 100);
        QCOMPARE(dlg.portList()->itemText(0), QString("Not Assigned"));
        QCOMPARE(dlg.portList()->itemText(99), QString("Com 99  (/dev/ttyS98)"));
        QCOMPARE(dlg.portList()->currentText(), QString("Com 12  (/dev/ttyS11)"));
        const QStringList addresses{"7", "8", "9", "0", "11", "99"};
        for (int arm = 0; arm < 6; ++arm)
            QCOMPARE(dlg.addressEdit(arm)->text(), addresses[arm]);
        QCOMPARE(dlg.codePageList()->count(), 5);
        QCOMPARE(dlg.codePageList()->itemText(0), QString("Default  (1252 - ISO Latin-1)"));
        // Code page 4 is the fifth of five entries.
        QCOMPARE(dlg.codePageList()->currentText(), QString("Greek (1253)"));

        const DocumentOptions out = dlg.Options();
        QCOMPARE(out.model, model);
        QCOMPARE(out.port, 12);
        // The Terminal protocol is reported as 0.
        QCOMPARE(out.protocol, 0);
        QCOMPARE(out.codePage, 4);
        QVERIFY((out.addresses == std::array<int, 6>{7, 8, 9, 0, 11, 99}));
    }

    void optionsAddressChecks_data()
    {
        QTest::addColumn<int>("arm");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        // Arm index 0 is the base arm; a 0 there is always refused, while a 0 on any other arm
        // asks first.
        const QString refused = "Base (Arm 1) address cannot be 0";
        const QString question = "An address of 0 for an arm will prevent Velquist from reading/writing that arm's "
                                 "data.\nPress OK to accept, press <Cancel> to change the address to a valid "
                                 "entry (1-99)";
        QTest::newRow("base 0 refused") << 0 << "0" << int(MsgResult::Ok) << false << refused;
        // An empty edit is treated as address 0.
        QTest::newRow("empty base counts as 0") << 0 << "" << int(MsgResult::Ok) << false << refused;
        QTest::newRow("arm 4 at 0 confirmed") << 3 << "0" << int(MsgResult::Ok) << true << question;
        // Cancel on the question keeps the dialog open so the address can be changed.
        QTest::newRow("arm 4 at 0 taken back") << 3 << "0" << int(MsgResult::Cancel) << false << question;
        QTest::newRow("all addressed") << 5 << "42" << int(MsgResult::Ok) << true << "";
    }
    void optionsAddressChecks()
    {
        QFETCH(int, arm);
        QFETCH(QString, address);
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, message);

        ScriptedUi ui;
        // The queued answer is returned by the question box if one appears.
        ui.answers.push_back(MsgResult(answer));
        TempDir dir;
        CTarn3Options dlg(DocumentOptions{}, ProfileFile(dir / "VQ3X.INI"), ui);
        // Shown so that isVisible() reveals whether accept closed the dialog.
        dlg.show();
        dlg.addressEdit(arm)->setText(address);
        dlg.accept();

        QCOMPARE(dlg.isVisible(), !accepted);
        // Not accepted, result() stays 0.
        QCOMPARE(dlg.result(), accepted ? int(QDialog::Accepted) : 0);
        QCOMPARE(ui.messages.empty(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(int(ui.messages.size()), 1);
            QCOMPARE(Text(ui.messages.front()), message);
        }
        if (accepted)
            QCOMPARE(dlg.Options().addresses[arm], address.toInt());
        dlg.close();
    }

    void optionsAddressEditsTakeTwoDigitsOnly()
    {
        ScriptedUi ui;
        TempDir dir;
        CTarn3Options dlg(DocumentOptions{}, ProfileFile(dir / "VQ3X.INI"), ui);
        QLineEdit* edit = dlg.addressEdit(1);
        edit->clear();
        // The edit drops anything that is not a digit and stops at two digits, so "1a-2 34" leaves
        // "12".
        QTest::keyClicks(edit, "1a-2 34");
        QCOMPARE(edit->text(), QString("12"));
    }

    // A number above 99 from a file is shown whole and marked, and OK is refused until it is
    // corrected; it is never cut to its first two digits.
    void optionsStoredAddressOutOfRange()
    {
        ScriptedUi ui;
        TempDir dir;
        DocumentOptions options;
        // 120 is above the two-digit range the edits allow when typing.
        options.addresses = {120, 2, 3, 4, 5, 6};
        CTarn3Options dlg(options, ProfileFile(dir / "VQ3X.INI"), ui);
        dlg.show();
        QLineEdit* base = dlg.addressEdit(0);
        QCOMPARE(base->text(), QString("120"));
        // The tooltip marks the out-of-range address; a valid one has none.
        QVERIFY(!base->toolTip().isEmpty());
        QVERIFY(dlg.addressEdit(1)->toolTip().isEmpty());
        // Options() reports the stored value unchanged.
        QCOMPARE(dlg.Options().addresses[0], 120);

        dlg.accept();
        QVERIFY(dlg.isVisible());
        QCOMPARE(int(ui.messages.size()), 1);
        QCOMPARE(Text(ui.messages.front()),
                 QString("Arm 1 (Base) address 120 is not valid.\nEnter an address from 1 to 99."));
        // The bad text is selected so that typing replaces it.
        QCOMPARE(base->selectedText(), QString("120"));

        QTest::keyClicks(base, "12");
        QCOMPARE(base->text(), QString("12"));
        // A valid entry clears the mark.
        QVERIFY(base->toolTip().isEmpty());
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Options().addresses[0], 12);
        // The second OK adds no message.
        QCOMPARE(int(ui.messages.size()), 1);
    }

    // Each COM number shows its device; the device of a number can be picked or typed and is
    // stored for that number on OK only.
    void optionsDevicePerPort_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void optionsDevicePerPort()
    {
        QFETCH(bool, ok);
        ScriptedUi ui;
        TempDir dir;
        const ProfileFile settings(dir / "VQ3X.INI");
        // COM3 already has a device stored, so it is absent from ChangedDevices later.
        QVERIFY(settings.WriteString("Ports", "COM3", "/dev/ttyUSB0"));
        // Only the first device carries an adapter description.
        const std::vector<velquist::ComDevicePaths::Device> devices{{"/dev/ttyUSB0", "FTDI FT232R USB UART"},
                                                                    {"/dev/ttyS0", ""}};
        DocumentOptions options;
        options.port = 3;
        CTarn3Options dlg(options, settings, ui, nullptr, devices);

        // A port with no stored device shows its default path; a port with one shows the device,
        // and its description when the list has one.
        QCOMPARE(dlg.portList()->itemText(1), QString("Com 1  (/dev/ttyS0)"));
        QCOMPARE(dlg.portList()->itemText(3), QString("Com 3  (/dev/ttyUSB0 - FTDI FT232R USB UART)"));
        QCOMPARE(dlg.deviceList()->count(), 2);
        // The drop-down names the adapter beside its device.
        QCOMPARE(dlg.deviceList()->model()->index(0, 1).data().toString(), QString("FTDI FT232R USB UART"));
        QCOMPARE(dlg.deviceList()->currentText(), QString("/dev/ttyUSB0"));
        QCOMPARE(dlg.adapterLabel()->text(), QString("FTDI FT232R USB UART"));

        // Com 2 has no stored device, so it shows /dev/ttyS1, and the adapter label is cleared and
        // hidden.
        dlg.portList()->setCurrentIndex(2);
        QCOMPARE(dlg.deviceList()->currentText(), QString("/dev/ttyS1"));
        QCOMPARE(dlg.adapterLabel()->text(), QString());
        QVERIFY(!dlg.adapterLabel()->isVisibleTo(&dlg));
        // Picking a listed device updates the port's own line at once.
        dlg.deviceList()->setCurrentIndex(0); // picked from the list
        QVERIFY(dlg.adapterLabel()->isVisibleTo(&dlg));
        QCOMPARE(dlg.portList()->itemText(2), QString("Com 2  (/dev/ttyUSB0 - FTDI FT232R USB UART)"));
        dlg.portList()->setCurrentIndex(4);
        dlg.deviceList()->lineEdit()->selectAll();
        // A typed path is kept for the port that was selected while typing.
        QTest::keyClicks(dlg.deviceList()->lineEdit(), "/dev/pts/7"); // typed
        dlg.portList()->setCurrentIndex(3);
        // Returning to Com 3 shows its stored device again.
        QCOMPARE(dlg.deviceList()->currentText(), QString("/dev/ttyUSB0"));
        dlg.portList()->setCurrentIndex(0);
        // With no port assigned, there is no device to choose.
        QVERIFY(!dlg.deviceList()->isEnabled());

        const std::map<int, std::string> expected{{2, "/dev/ttyUSB0"}, {4, "/dev/pts/7"}};
        // Only ports whose device changed are listed, keyed by COM number.
        QVERIFY(dlg.ChangedDevices() == expected);
        ok ? dlg.accept() : dlg.reject();
        // Devices are written to the settings file only on OK; COM3 keeps its earlier value either
        // way.
        QCOMPARE(Text(settings.GetString("Ports", "COM2", "none")), ok ? QString("/dev/ttyUSB0") : QString("none"));
        QCOMPARE(Text(settings.GetString("Ports", "COM4", "none")), ok ? QString("/dev/pts/7") : QString("none"));
        QCOMPARE(Text(settings.GetString("Ports", "COM3", "none")), QString("/dev/ttyUSB0"));
    }

    // A new device for the document's own port takes effect at once: the port is reopened
    // and the controller identified again.
    void optionsRunReconnectsOnNewDevice()
    {
        velquist::test::TransferFixture fixture;
        auto& doc = *fixture.doc;
        const ProfileFile settings(fixture.dir / "VQ3X.INI");
        // Identifying first makes the document hold its port before the dialog runs.
        velquist::DeviceConnection(doc, fixture.ports).Identify(false);
        QVERIFY(doc.PortHeld());
        // Cleared so that only the commands sent after the dialog are seen.
        fixture.controller->commands.clear();

        WhenModal<CTarn3Options>([](CTarn3Options* dlg) {
            dlg->deviceList()->setEditText("/dev/ttyUSB7");
            dlg->accept();
        });
        // Run returns true when the dialog was accepted.
        QVERIFY(CTarn3Options::Run(nullptr, doc, fixture.ports, settings, fixture.ui));
        QCOMPARE(Text(settings.GetString("Ports", "COM1", "")), QString("/dev/ttyUSB7"));
        QVERIFY(fixture.ports.GetPort(1));
        QVERIFY(!fixture.controller->commands.empty());
        // The first command after reopening is the identification command.
        QCOMPARE(QString::fromStdString(fixture.controller->commands.front().second), QString("PV SY 111"));
        // After reopening, the document is still the port's only user.
        QCOMPARE(fixture.ports.UserCount(1), 1);
    }

    void optionsDescriptionCutAt32()
    {
        velquist::test::DocumentFixture fixture;
        auto doc = fixture.NewDocument();
        const std::string forty = "0123456789ABCDEFGHIJ0123456789abcdefghij";
        DocumentOptions options = DocumentOptions::FromDocument(*doc);
        options.description = forty;
        TempDir dir;
        CTarn3Options dlg(options, ProfileFile(dir / "VQ3X.INI"), fixture.ui);
        // A longer stored description is shown cut to its first 32 characters.
        QCOMPARE(dlg.descriptionEdit()->text(), Text(forty.substr(0, 32)));

        dlg.descriptionEdit()->clear();
        // Typing all forty characters also stops at 32.
        QTest::keyClicks(dlg.descriptionEdit(), Text(forty));
        QCOMPARE(dlg.Options().description, forty.substr(0, 32));
    }

    void optionsDescriptionKeepsLatin1Bytes()
    {
        ScriptedUi ui;
        TempDir dir;
        DocumentOptions options;
        options.description = "Stra\xDF"
                              "e 4"; // "Straße 4" in code page 1252
        CTarn3Options dlg(options, ProfileFile(dir / "VQ3X.INI"), ui);
        // The stored bytes are shown as Unicode text in the edit.
        QCOMPARE(dlg.descriptionEdit()->text(), QString::fromUtf8("Stra\xC3\x9F"
                                                                  "e 4"));
        // Reading the edit back gives the stored bytes unchanged.
        QCOMPARE(dlg.Options().description, options.description);
    }

    void optionsCommSettingsNeedAPort()
    {
        ScriptedUi ui;
        TempDir dir;
        DocumentOptions options;
        options.port = 0;
        CTarn3Options dlg(options, ProfileFile(dir / "VQ3X.INI"), ui);
        QCOMPARE(dlg.commSettingsButton()->text(), QString("Comm &Settings..."));
        // Index 0 is "Not Assigned", so no comm settings can be opened.
        QVERIFY(!dlg.commSettingsButton()->isEnabled());
        dlg.portList()->setCurrentIndex(2);
        QVERIFY(dlg.commSettingsButton()->isEnabled());
        dlg.portList()->setCurrentIndex(0);
        QVERIFY(!dlg.commSettingsButton()->isEnabled());
    }

    void optionsCommSettingsStoreForSelectedPort()
    {
        ScriptedUi ui;
        TempDir dir;
        const ProfileFile settings(dir / "VQ3X.INI");
        // Stored as rate, parity letter, data bits and stop bits, as the 9600 even round trip
        // below shows.
        QVERIFY(settings.WriteString("Comm", "COM2", "4800,O,8,1"));
        DocumentOptions options;
        options.port = 1;
        CTarn3Options dlg(options, settings, ui);
        // The settings follow the selected port, here COM2, not the document's own port 1.
        dlg.portList()->setCurrentIndex(2);

        QString title, shownBaud, shownData;
        WhenModal<CCommDlg>([&](CCommDlg* comm) {
            title = comm->windowTitle();
            shownBaud = comm->baudList()->currentText();
            shownData = comm->dataParityList()->currentText();
            comm->baudList()->setCurrentText("9600");
            comm->dataParityList()->setCurrentText("7 Bits Even");
            comm->accept();
        });
        QTest::mouseClick(dlg.commSettingsButton(), Qt::LeftButton);

        QCOMPARE(title, QString("Settings for COM2"));
        QCOMPARE(shownBaud, QString("4800"));
        // "O,8" from the file is preselected as "8 Bits Odd ".
        QCOMPARE(shownData, QString("8 Bits Odd "));
        // "9600" with "7 Bits Even" is stored as "9600,E,7,1".
        QCOMPARE(Text(settings.GetString("Comm", "COM2", "")), QString("9600,E,7,1"));
        QCOMPARE(Text(settings.GetString("Comm", "COM1", "none")), QString("none"));

        // Cancel stores nothing.
        WhenModal<CCommDlg>([](CCommDlg* comm) {
            comm->baudList()->setCurrentText("600");
            comm->reject();
        });
        QTest::mouseClick(dlg.commSettingsButton(), Qt::LeftButton);
        QCOMPARE(Text(settings.GetString("Comm", "COM2", "")), QString("9600,E,7,1"));
    }

    void optionsRunAppliesOnOkOnly_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void optionsRunAppliesOnOkOnly()
    {
        QFETCH(bool, ok);
        velquist::test::TransferFixture fixture;
        auto& doc = *fixture.doc;
        doc.SetDescription("Old");
        doc.SetCodePage(0);
        doc.SetModifiedFlag(false);
        int updates = 0;
        // Counts observer calls with hint 0 only.
        const int observer = doc.AddObserver([&](int hint) {
            if (hint == 0)
                ++updates;
        });

        WhenModal<CTarn3Options>([ok](CTarn3Options* dlg) {
            dlg->descriptionEdit()->setText("New description");
            // Index 2 is the code page that the document should hold after OK.
            dlg->codePageList()->setCurrentIndex(2);
            ok ? dlg->accept() : dlg->reject();
        });
        const bool applied =
            CTarn3Options::Run(nullptr, doc, fixture.ports, ProfileFile(fixture.dir / "VQ3X.INI"), fixture.ui);

        QCOMPARE(applied, ok);
        QCOMPARE(doc.Description(), std::string(ok ? "New description" : "Old"));
        QCOMPARE(doc.CodePage(), ok ? 2 : 0);
        // Only an applied change marks the document modified, and it sends one update.
        QCOMPARE(doc.IsModified(), ok);
        QCOMPARE(updates, ok ? 1 : 0);
        doc.RemoveObserver(observer);
        // Description and code page alone do not reconnect.
        QCOMPARE(fixture.ports.GetPort(1), nullptr);
        QVERIFY(fixture.ui.messages.empty());
    }

    // ---- CAppOptionsDlg ----
    void appOptionsListTexts()
    {
        // The static list texts need no dialog to be built.
        QCOMPARE(CAppOptionsDlg::PrintFilterTexts(),
                 QStringList({"Print All", "Level 2 and above", "Level 3 and above", "Level 4 and above", "Level 5"}));
        TempDir dir;
        CAppOptionsDlg dlg(ProfileFile(dir / "VQ3X.INI"));
        QCOMPARE(dlg.windowTitle(), QString("Velquist General Options"));
        QCOMPARE(dlg.printFilterList()->count(), 5);
        QCOMPARE(dlg.printFilterList()->itemText(2), QString("Level 3 and above"));
        QCOMPARE(dlg.showSecurityLevelBox()->text(), QString("Display security level in parameter list view"));
        QCOMPARE(dlg.showUnusedBox()->text(), QString("Display unused arms and meters in directory tree"));
        QCOMPARE(dlg.suppressUnusedBox()->text(), QString("Suppress printing unused recipes"));
        QCOMPARE(dlg.printSecurityLevelBox()->text(), QString("Include security level on printout"));
        dlg.show();
        // The unused-arms box stays hidden and disabled even after show().
        QVERIFY(!dlg.showUnusedBox()->isVisible());
        QVERIFY(!dlg.showUnusedBox()->isEnabled());
        QVERIFY(dlg.showSecurityLevelBox()->isVisible());
    }

    void appOptionsReadAndWrite_data()
    {
        // "written" gives each section/key=value expected in the file after OK.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("shownFilter");
        QTest::addColumn<QStringList>("written"); // after ticking "Include security level" and Level 4
        // With no file, defaults are shown; choosing index 3 writes SuppressBelowLvl=3, and
        // MRUFileCount is written as 5 though the dialog has no control for it.
        QTest::newRow("missing file: defaults")
            << "" << 0
            << QStringList{"ParamView/ShowSecLvl=0",  "ParamView/ShowUnused=0",        "ParamPrint/SuppressUnused=0",
                           "ParamPrint/ShowSecLvl=1", "ParamPrint/SuppressBelowLvl=3", "General/MRUFileCount=5"};
        // Stored level 2 is shown at index 2, and stored values are written back unchanged unless
        // they were changed in the dialog.
        QTest::newRow("stored values")
            << "[ParamView]\nShowSecLvl=1\nShowUnused=1\n[ParamPrint]\nSuppressUnused=1\nShowSecLvl=0\n"
               "SuppressBelowLvl=2\n[General]\nMRUFileCount=9\n"
            << 2
            << QStringList{"ParamView/ShowSecLvl=1",  "ParamView/ShowUnused=1",        "ParamPrint/SuppressUnused=1",
                           "ParamPrint/ShowSecLvl=1", "ParamPrint/SuppressBelowLvl=3", "General/MRUFileCount=9"};
        // A stored level of 7 has no list entry, so Print All (index 0) is shown.
        QTest::newRow("filter outside the list shows Print All")
            << "[ParamPrint]\nSuppressBelowLvl=7\n"
            << 0
            << QStringList{"ParamView/ShowSecLvl=0",  "ParamView/ShowUnused=0",        "ParamPrint/SuppressUnused=0",
                           "ParamPrint/ShowSecLvl=1", "ParamPrint/SuppressBelowLvl=3", "General/MRUFileCount=5"};
    }
    void appOptionsReadAndWrite()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, written);
        TempDir dir;
        const ProfileFile settings(dir / "VQ3X.INI");
        if (!file.isEmpty()) {
            const std::string text = file.toStdString();
            // The text is written raw, before the dialog reads the file.
            QVERIFY(velquist::FileIo::WriteAtomically(settings.path(),
                                                      std::vector<std::uint8_t>(text.begin(), text.end())));
        }

        CAppOptionsDlg dlg(settings);
        // Whatever Read returns must be what the boxes show.
        const CAppOptionsDlg::Values read = CAppOptionsDlg::Read(settings);
        QCOMPARE(dlg.showSecurityLevelBox()->isChecked(), read.showSecurityLevel != 0);
        QCOMPARE(dlg.showUnusedBox()->isChecked(), read.showUnused != 0);
        QCOMPARE(dlg.suppressUnusedBox()->isChecked(), read.suppressUnused != 0);
        QCOMPARE(dlg.printSecurityLevelBox()->isChecked(), read.printSecurityLevel != 0);
        QTEST(dlg.printFilterList()->currentIndex(), "shownFilter");

        dlg.printSecurityLevelBox()->setChecked(true);
        dlg.printFilterList()->setCurrentIndex(3);
        dlg.accept();

        for (const QString& pair : written) {
            const QString key = pair.section('=', 0, 0);
            // The default "missing" makes an absent key fail the comparison visibly.
            const std::string value =
                settings.GetString(key.section('/', 0, 0).toStdString(), key.section('/', 1).toStdString(), "missing");
            QCOMPARE(key + "=" + Text(value), pair);
        }
    }

    void appOptionsCancelWritesNothing()
    {
        TempDir dir;
        const ProfileFile settings(dir / "VQ3X.INI");
        CAppOptionsDlg dlg(settings);
        dlg.showSecurityLevelBox()->setChecked(true);
        dlg.reject();
        // Reject does not even create the settings file.
        QVERIFY(!std::filesystem::exists(settings.path()));
    }

    void appOptionsHelpButtonAndF1_data()
    {
        QTest::addColumn<bool>("f1");
        QTest::newRow("Help button") << false;
        QTest::newRow("F1") << true;
    }
    void appOptionsHelpButtonAndF1()
    {
        QFETCH(bool, f1);
        TempDir dir;
        CAppOptionsDlg dlg{ProfileFile(dir / "VQ3X.INI")};
        // The dialog only emits the context number; this connection opens the help window on it.
        connect(&dlg, &CAppOptionsDlg::helpRequested, &dlg,
                [&dlg](int context) { HelpWindow::ShowContext(&dlg, context); });
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        if (f1)
            QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : static_cast<QWidget*>(&dlg), Qt::Key_F1);
        else
            dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
        // The help window is created as a child of the dialog, so it can be found from it.
        HelpWindow* help = dlg.findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentAnchor(), QString("ctx-1140"));
        help->close();
    }

    // ---- CToolDlg ----
    void toolDlgRoundTrip_data()
    {
        QTest::addColumn<CToolDlg::Settings>("settings");
        // Settings holds four flags, one per control pair.
        QTest::newRow("all on") << CToolDlg::Settings{true, true, true, true};
        QTest::newRow("all off") << CToolDlg::Settings{false, false, false, false};
        QTest::newRow("edit bar, hidden tips, colour") << CToolDlg::Settings{false, true, false, true};
        QTest::newRow("main bar, tips, black and white") << CToolDlg::Settings{true, false, true, false};
    }
    void toolDlgRoundTrip()
    {
        QFETCH(CToolDlg::Settings, settings);
        CToolDlg dlg(settings);
        QCOMPARE(dlg.windowTitle(), QString("ToolBar Configuration"));
        // Building the dialog and reading it back returns the same settings.
        QVERIFY(dlg.CurrentSettings() == settings);

        // Each pair of radio buttons is exclusive on its own.
        (settings.toolTips ? dlg.hideTipsButton() : dlg.showTipsButton())->click();
        const CToolDlg::Settings flipped = dlg.CurrentSettings();
        QCOMPARE(flipped.toolTips, !settings.toolTips);
        QCOMPARE(flipped.color, settings.color);
        QCOMPARE(dlg.colorButton()->isChecked(), !dlg.monochromeButton()->isChecked());
        QCOMPARE(dlg.showTipsButton()->isChecked(), !dlg.hideTipsButton()->isChecked());
    }

    void toolDlgLabels()
    {
        CToolDlg dlg(CToolDlg::Settings{});
        QCOMPARE(QStringList({dlg.mainBox()->text(), dlg.editBox()->text(), dlg.showTipsButton()->text(),
                              dlg.hideTipsButton()->text(), dlg.colorButton()->text(), dlg.monochromeButton()->text()}),
                 QStringList({"&Main", "&Edit", "&Show", "&Hide", "&Color", "B&&W"}));
    }

    // ---- CStringArrayDialog ----
    void documentLine_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("com");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("line");
        // The title is cut or padded to 12 characters, then one space and two tabs come before the
        // port part.
        QTest::newRow("15 characters cut to 12")
            << "NORTHBAY_01.T3X" << 2 << 7 << "NORTHBAY_01. \t\t(Com2,  Address 7)";
        // "SITE.T3X" has 8 characters, so 4 spaces pad it to 12 before the one space.
        QTest::newRow("short title padded") << "SITE.T3X" << 11 << 42 << "SITE.T3X     \t\t(Com11,  Address 42)";
        // A percent sign in the title is not treated as a placeholder.
        QTest::newRow("percent in title kept") << "A%2B" << 1 << 1 << "A%2B         \t\t(Com1,  Address 1)";
        // Sixteen characters are cut to the first 12 characters, not the first 12 bytes.
        QTest::newRow("cut counts characters") << QString::fromUtf8("Überlandwerk-Süd") << 3 << 5
                                               << QString::fromUtf8("Überlandwerk \t\t(Com3,  Address 5)");
    }
    void documentLine()
    {
        QFETCH(QString, title);
        QFETCH(int, com);
        QFETCH(int, address);
        QTEST(CStringArrayDialog::DocumentLine(title, com, address), "line");
    }

    // The chooser's line of an open configuration is cut by characters, not by bytes.
    void chooserLineOfNonAsciiTitle()
    {
        velquist::test::DocumentFixture fixture;
        auto doc = fixture.NewDocument();
        doc->SetTitle("\xC3\x9C"
                      "berlandwerk-S\xC3\xBC"
                      "d.T3X"); // "Überlandwerk-Süd.T3X" in UTF-8
        // The chooser line uses the document's port and the base arm's address.
        doc->SetPort(3);
        doc->SetArmAddress(0, 5);
        QCOMPARE(CMainFrame::ChooserLine(*doc), QString::fromUtf8("Überlandwerk \t\t(Com3,  Address 5)"));
        // Seven two-byte characters plus ".T3X" make 11 characters, so one pad space plus the
        // separator space gives two spaces.
        doc->SetTitle("\xC3\xA5\xC3\xA5\xC3\xA5\xC3\xA5\xC3\xA5\xC3\xA5\xC3\xA5.T3X"); // seven "å": no split
        QCOMPARE(CMainFrame::ChooserLine(*doc), QString::fromUtf8("ååååååå.T3X  \t\t(Com3,  Address 5)"));
    }

    void stringArrayShowsAlignedLines()
    {
        const QStringList lines{CStringArrayDialog::DocumentLine("A.T3X", 1, 1),
                                CStringArrayDialog::DocumentLine("NORTHTERMINAL.T3X", 12, 34)};
        CStringArrayDialog dlg(lines);
        QCOMPARE(dlg.windowTitle(), QString("Select an Entry from the List"));
        QCOMPARE(dlg.list()->count(), 2);
        const QString first = dlg.list()->item(0)->text();
        const QString second = dlg.list()->item(1)->text();
        // The list replaces tabs, so the lines are aligned by other means.
        QVERIFY(!first.contains('\t'));
        // Both parentheses land at character 24, whatever the title's length.
        QCOMPARE(first.indexOf('('), 24);
        QCOMPARE(second.indexOf('('), 24);
        // The parentheses line up on screen, not only in characters.
        const QFontMetrics metrics(dlg.list()->font());
        // Equal pixel widths for the first 24 characters mean the columns line up as drawn.
        QCOMPARE(metrics.horizontalAdvance(first.left(24)), metrics.horizontalAdvance(second.left(24)));
    }

    void stringArrayReturnsIndex()
    {
        const QStringList lines{"first", "second", "third"};
        {
            CStringArrayDialog dlg(lines);
            dlg.list()->setCurrentRow(1);
            dlg.accept();
            QCOMPARE(dlg.SelectedIndex(), 1);
        }
        {
            CStringArrayDialog dlg(lines);
            // With nothing selected, OK gives -1.
            dlg.list()->clearSelection();
            dlg.accept();
            QCOMPARE(dlg.SelectedIndex(), -1);
        }
        WhenModal<CStringArrayDialog>([](CStringArrayDialog* dlg) {
            dlg->list()->setCurrentRow(2);
            dlg->accept();
        });
        // Choose runs the dialog modally and returns the selected row on OK.
        QCOMPARE(CStringArrayDialog::Choose(nullptr, lines), 2);
        WhenModal<CStringArrayDialog>([](CStringArrayDialog* dlg) {
            dlg->list()->setCurrentRow(2);
            dlg->reject();
        });
        // On Cancel, -1 is returned even though a row was selected.
        QCOMPARE(CStringArrayDialog::Choose(nullptr, lines), -1);
    }
};

// Supplies main(), creating the application object and running every slot of TestDialogs.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
