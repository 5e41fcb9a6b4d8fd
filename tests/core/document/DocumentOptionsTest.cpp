/*
 * Exercises the options dialog's data. Validate checks arm addresses through the UI, and
 * FromDocument copies a document's settings. DeviceConnection::ApplyOptions writes them back,
 * reconnecting to the controller only when the port, base address or protocol changes. Serial line
 * settings are kept per port in the settings file as comma-separated text.
 */
#include "document/DocumentOptions.h"

#include "comm/PortRegistry.h"
#include "platform/ProfileFile.h"

#include "transfer/DeviceConnection.h"

#include "TransferFixture.h"

#include <gtest/gtest.h>

using namespace velquist;

// A base address of 0 is refused outright, while 0 for another arm asks a question: OK accepts and
// Cancel refuses.
TEST(DocumentOptions, AddressChecks)
{
    test::ScriptedUi ui;
    DocumentOptions o;
    o.addresses = {0, 2, 3, 4, 5, 6};
    EXPECT_FALSE(o.Validate(ui));
    EXPECT_EQ(ui.messages.back(), "Base (Arm 1) address cannot be 0");

    o.addresses = {1, 2, 3, 0, 5, 6};
    ui.answers = {MsgResult::Ok};
    EXPECT_TRUE(o.Validate(ui)) << "arm 4 at 0 is confirmed after the question";
    EXPECT_EQ(ui.messages.back(), "An address of 0 for an arm will prevent Velquist from reading/writing that arm's "
                                  "data.\nPress OK to accept, press <Cancel> to change the address to a valid entry "
                                  "(1-99)");
    ui.answers = {MsgResult::Cancel};
    EXPECT_FALSE(o.Validate(ui));
}

TEST(DocumentOptions, APortThatCannotBeOpenedLeavesTheDocumentUnconnected)
{
    test::TransferFixture f;
    // COM2 has no device behind it.
    struct Absent : test::FakeControllerStream {
        using FakeControllerStream::FakeControllerStream;
        bool Open() override { return false; }
    };
    // The port factory gives port 2 a stream whose Open fails and any other port a fake
    // controller, so the first Identify succeeds on the fixture's port.
    PortRegistry ports(f.ui, ProfileFile(f.dir / "VQ3X.INI"), [&f](int n) -> std::unique_ptr<ByteStream> {
        if (n == 2)
            return std::make_unique<Absent>(f.controller);
        return std::make_unique<test::FakeControllerStream>(f.controller);
    });
    ASSERT_EQ(DeviceConnection(*f.doc, ports).Identify(false), CTarn3Doc::Programmable);

    DocumentOptions o = DocumentOptions::FromDocument(*f.doc);
    o.port = 2;
    // ApplyOptions returns true because the port changed and a reconnect was tried. The open fails
    // with a message, yet the new settings stay and the document is left offline.
    EXPECT_TRUE(DeviceConnection(*f.doc, ports).ApplyOptions(o));
    ASSERT_FALSE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.messages.back().rfind("Unable to open Com2", 0), 0u) << f.ui.messages.back();
    EXPECT_EQ(f.doc->ConnectionState(), CTarn3Doc::NoPort) << "offline, so that edits stay in the document";
    EXPECT_EQ(f.doc->Port(), 2) << "the new settings are kept";
    EXPECT_FALSE(f.doc->PortHeld());
}

TEST(DocumentOptions, ReconnectOnlyForPortBaseAddressOrProtocol)
{
    test::TransferFixture f;
    DeviceConnection(*f.doc, f.ports).Identify(true);
    ASSERT_TRUE(f.doc->PortHeld());

    DocumentOptions o = DocumentOptions::FromDocument(*f.doc);
    o.description = "Rack 7";
    o.codePage = 2;
    f.controller->commands.clear();
    // Description and code page are applied and mark the document modified, but they need no
    // reconnect, so ApplyOptions returns false and no command reaches the controller.
    EXPECT_FALSE(DeviceConnection(*f.doc, f.ports).ApplyOptions(o));
    EXPECT_EQ(f.doc->Description(), "Rack 7");
    EXPECT_EQ(f.doc->CodePage(), 2);
    EXPECT_TRUE(f.controller->commands.empty()) << "no reconnect";
    EXPECT_TRUE(f.doc->IsModified());

    o.addresses[0] = 9;
    EXPECT_TRUE(DeviceConnection(*f.doc, f.ports).ApplyOptions(o));
    EXPECT_EQ(f.doc->BaseAddress(), 9);
    ASSERT_FALSE(f.controller->commands.empty()) << "the controller is identified again";
    EXPECT_EQ(f.controller->commands.front(), (std::pair<int, std::string>{9, "PV SY 111"}));
    EXPECT_EQ(f.ports.UserCount(1), 1) << "one reference, released and taken again";

    DocumentOptions p = DocumentOptions::FromDocument(*f.doc);
    p.protocol = CTarn3Doc::Minicomputer;
    EXPECT_TRUE(p.NeedsReconnect(*f.doc));
    p.protocol = f.doc->Protocol();
    // Port 0 keeps the current port, so with the protocol set back to the document's own, nothing
    // requires a reconnect.
    p.port = 0; // "Not Assigned" keeps the port
    EXPECT_FALSE(p.NeedsReconnect(*f.doc));
}

TEST(DocumentOptions, LineSettingsInTheSettingsFile)
{
    test::TempDir dir;
    ProfileFile ini(dir / "VQ3X.INI");
    Dcb dcb;
    dcb.BaudRate = 9600;
    dcb.Parity = Dcb::EvenParity;
    dcb.ByteSize = 7;
    // Settings are stored under section Comm as baud, parity letter, data bits and stop bits, and
    // LineSettings parses that text back into an equal Dcb.
    ASSERT_TRUE(DocumentOptions::StoreLineSettings(ini, 2, dcb));
    EXPECT_EQ(ini.GetString("Comm", "COM2", ""), "9600,E,7,1");
    EXPECT_EQ(DocumentOptions::LineSettings(ini, 2), dcb);
    dcb.ByteSize = 8;
    dcb.Parity = Dcb::NoParity;
    dcb.StopBits = Dcb::TwoStopBits;
    DocumentOptions::StoreLineSettings(ini, 2, dcb);
    EXPECT_EQ(ini.GetString("Comm", "COM2", ""), "9600,N,8,2");
    EXPECT_EQ(DocumentOptions::LineSettings(ini, 3).BaudRate, 38400u) << "no key: 38400,N,8,1";
    EXPECT_EQ(DocumentOptions::ModelNames()[7], std::string("Type 6B6: 6-Arm 6-Meter Blender"));
    EXPECT_EQ(DocumentOptions::PortName(0), "Not Assigned");
    EXPECT_EQ(DocumentOptions::PortName(12), "Com 12");
}
