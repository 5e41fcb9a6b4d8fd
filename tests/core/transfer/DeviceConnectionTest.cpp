/*
 * Checks how DeviceConnection identifies the controller on a document's port and what follows from
 * it. That covers the state it returns and stores in the document, the model it sets, and the
 * commands sent in a full or quick identification. It also covers the messages shown for echoes,
 * older or unrecognised revisions and display terminals. TransferFixture supplies a document, a
 * port registry and a fake controller whose replies each test can replace. Further tests cover
 * port and protocol problems, SendCommand, ending programming with LO, counting meters, the
 * programming test, arm address limits and TransferTarget's access checks.
 */
#include "transfer/DeviceConnection.h"
#include "transfer/TransferTarget.h"

#include "model/CDirectory.h"

#include "TransferFixture.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(DeviceConnection, IdentifiesAProgrammableController)
{
    test::TransferFixture f;
    DeviceConnection c(*f.doc, f.ports);
    // A full identification reads SY 111, asks GP, then writes a value back as a programming test.
    EXPECT_EQ(c.Identify(false), CTarn3Doc::Programmable);
    EXPECT_EQ(f.doc->ConnectionState(), CTarn3Doc::Programmable);
    EXPECT_TRUE(f.doc->PortHeld());
    // The document holds the port once identification succeeds, so COM1 has one user.
    EXPECT_EQ(f.ports.UserCount(1), 1);
    EXPECT_TRUE(f.ui.messages.empty()) << "revision 10.26 needs no message";
    EXPECT_EQ(f.controller->Texts(), (std::vector<std::string>{"PV SY 111", "GP", "PC SY 111 0"}))
        << "the programming test writes back the first character of the value";
    EXPECT_EQ(f.doc->Model(), 7);

    f.controller->commands.clear();
    // The quick check returns Identified but does not lower the state already stored.
    EXPECT_EQ(c.Identify(true), CTarn3Doc::Identified);
    EXPECT_EQ(f.doc->ConnectionState(), CTarn3Doc::Programmable) << "a quick check keeps the higher state";
    EXPECT_EQ(f.controller->Texts(), (std::vector<std::string>{"PV SY 111"})) << "no second revision query";
}

TEST(DeviceConnection, IdentificationOutcomes)
{
    struct Case {
        const char* what;
        std::function<std::optional<std::string>(const std::string&)> device;
        int state;
        std::vector<std::string> messages;
        int model;
    };
    const Case cases[] = {
        {"a loop-back plug echoes the command",
         [](const std::string& t) { return t; },
         CTarn3Doc::NoController,
         {"Response invalid - echo detected. \nCheck wiring, port selection (is port attached to a modem?)"},
         7},
        {"nothing answers", [](const std::string&) { return std::nullopt; }, CTarn3Doc::NoController, {}, 7},
        {"an older controller",
         [](const std::string& t) -> std::optional<std::string> {
             // Answers GP with one revision code and PV with a 0 value, and returns other commands
             // unchanged.
             return t == "GP" ? "GP E2C3BC74" : t.rfind("PV", 0) == 0 ? t + " 0" : t;
         },
         CTarn3Doc::Programmable,
         {"The Tarnvale III online is an older revision (Rev 10.20). \nNot all Rev 10.26 program codes may be "
          "supported."},
         7},
        {"an unknown firmware",
         [](const std::string& t) -> std::optional<std::string> { return t == "GP" ? "GP 12345678" : t + " 0"; },
         CTarn3Doc::Programmable,
         {"Velquist does not recognize the Tarnvale III revision. \nVerify Velquist is the current version (Check "
          "Help|About)"},
         7},
        {"programming locked",
         [](const std::string& t) -> std::optional<std::string> {
             // PC is refused with NO24, so the programming test fails and identification stops at
             // Identified without a message.
             return t == "GP" ? "GP 34B21A75" : t.rfind("PC", 0) == 0 ? "NO24" : t + " 0";
         },
         CTarn3Doc::Identified,
         {},
         7},
        {"a display terminal",
         [](const std::string& t) -> std::optional<std::string> { return t == "GP" ? "GP 2101BF67" : "NO00"; },
         CTarn3Doc::Programmable,
         {"The Velquist recognizes the addressed device as an MMI (Rev 10.26.) \nVelquist programming is limited to "
          "transmitting driver database information only."},
         8},
        {"an old display terminal",
         [](const std::string& t) -> std::optional<std::string> { return t == "GP" ? "GP 86AB945A" : "NO00"; },
         CTarn3Doc::Programmable,
         {"The Velquist recognizes the addressed device as an MMI (Rev 10.01.) \nThis MMI revision is not supported by "
          "Velquist."},
         8},
        {"an unknown device",
         [](const std::string& t) -> std::optional<std::string> { return t == "GP" ? "GP 00000000" : "NO00"; },
         CTarn3Doc::Programmable,
         {"Velquist does not recognize the device online. \nVerify Velquist is the current version (Check Help|About)"},
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TransferFixture f;
        // Captures the case by reference; the case array outlives each fixture.
        f.controller->answer = [&c](int, const std::string& t) { return c.device(t); };
        // Configures three arms first, so the display-terminal cases can show the arm count
        // dropping to zero.
        f.doc->SetParamNumber(CDirectory::Config, 1, 0, 3);
        ASSERT_TRUE(f.doc->UpdateArmLayout());
        ASSERT_EQ(f.doc->ConfiguredArms(), 3);
        DeviceConnection conn(*f.doc, f.ports);
        EXPECT_EQ(conn.Identify(false), c.state);
        EXPECT_EQ(f.ui.messages, c.messages);
        EXPECT_EQ(f.doc->Model(), c.model);
        if (c.model == 8) {
            EXPECT_EQ(f.doc->ConfiguredArms(), 0);
        }
    }
}

TEST(DeviceConnection, PortProblems)
{
    test::TransferFixture f;
    DeviceConnection c(*f.doc, f.ports);
    f.doc->SetPort(0);
    // Port 0 means no port: identification ends at NoPort and the stored state stays NoController.
    EXPECT_EQ(c.Identify(false), CTarn3Doc::NoPort);
    EXPECT_TRUE(c.EndProgramming()) << "no port: nothing to end";
    EXPECT_EQ(f.doc->ConnectionState(), CTarn3Doc::NoController);

    f.doc->SetPort(1);
    f.doc->SetProtocol(CTarn3Doc::Minicomputer);
    ASSERT_EQ(f.ports.OpenPort(1, false, nullptr), 1); // the line is already open in the Terminal protocol
    // The Minicomputer protocol of the document meets a line already open in the Terminal
    // protocol, which gives the mismatch message.
    c.Identify(true);
    ASSERT_FALSE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.messages[0], "Protocol settings for this document do not match port configuration\nChoose "
                                "\"Options|Options for this Tarnvale III\" and select the desired protocol");
}

TEST(DeviceConnection, SendCommandAndEndProgramming)
{
    test::TransferFixture f;
    DeviceConnection c(*f.doc, f.ports);
    // Without an identification the port is not open, so no reply comes back.
    EXPECT_FALSE(c.SendCommand("PV SY 111")) << "no port open yet";
    ASSERT_EQ(c.Identify(true), CTarn3Doc::Identified);
    EXPECT_EQ(c.SendCommand("PV SY 111"), "PV SY 111 0");
    // From here on, the fixture's controller refuses writes.
    f.locked = true;
    const auto rejected = c.SendCommand("PC SY 111 1");
    ASSERT_TRUE(rejected);
    // The rejection comes back with nine blanks before NO24, so offset 10 falls on O24.
    EXPECT_EQ(*rejected, "         NO24");
    EXPECT_EQ(rejected->substr(10), "O24") << "the value part of a rejection";
    EXPECT_TRUE(c.EndProgramming());
    EXPECT_EQ(f.controller->Texts().back(), "LO");

    f.controller->answer = [](int, const std::string&) { return std::nullopt; };
    // A silent controller gives no reply and a timeout message for COM1.
    EXPECT_FALSE(c.SendCommand("PV SY 111"));
    EXPECT_EQ(f.ui.messages.back(), "Error on COM1: - Timeout waiting for response");
}

TEST(DeviceConnection, EndProgrammingAfterSaveOnlyInProgramModeAndTellsARefusal)
{
    test::TransferFixture f;
    DeviceConnection c(*f.doc, f.ports);
    ASSERT_EQ(c.Identify(true), CTarn3Doc::Identified);
    f.controller->commands.clear();
    // After only a quick check the controller is not in program mode, so nothing is sent and the
    // call succeeds.
    EXPECT_TRUE(c.EndProgrammingAfterSave());
    EXPECT_TRUE(f.controller->commands.empty()) << "not in program mode: nothing to end";

    ASSERT_EQ(c.Identify(false), CTarn3Doc::Programmable);
    EXPECT_TRUE(c.EndProgrammingAfterSave());
    EXPECT_EQ(f.controller->Texts().back(), "LO");

    ASSERT_EQ(c.Identify(false), CTarn3Doc::Programmable);
    f.controller->answer = [](int, const std::string& t) -> std::optional<std::string> {
        // LO is refused with NO00; every other command times out.
        return t == "LO" ? std::optional<std::string>("NO00") : std::nullopt;
    };
    EXPECT_FALSE(c.EndProgrammingAfterSave()) << "a refused LO may leave the controller in program mode";
}

TEST(DeviceConnection, CountMeters)
{
    test::TransferFixture f;
    // Each entry pairs a code with the value the fake controller gives back for it.
    f.values = {{"SY 111", "0"}, {"CF 001", "2"}, {"CF 002", "0"}, {"CF 003", "1"}, {"CF 004", "2"}, {"CF 005", "3"}};
    DeviceConnection c(*f.doc, f.ports);
    // -1 counts over all arms; 1 and 2 are single arm indexes, and index 2 is arm 3.
    EXPECT_EQ(c.CountMeters(-1), 1 + 3);
    EXPECT_EQ(c.CountMeters(1), 3);
    EXPECT_EQ(c.CountMeters(2), 0) << "arm 3 is not configured";
    f.values["CF 001"] = "0";
    EXPECT_EQ(c.CountMeters(-1), 1) << "at least arm 1 is examined";
}

TEST(DeviceConnection, TheProgrammingTestIsKnownAndAnAddressOutOfRangeIsNeverSent)
{
    test::TransferFixture f;
    DeviceConnection c(*f.doc, f.ports);
    EXPECT_EQ(c.Identify(false), CTarn3Doc::Programmable);
    EXPECT_TRUE(c.ProgrammingTestAccepted());
    EXPECT_EQ(c.Identify(true), CTarn3Doc::Identified);
    EXPECT_FALSE(c.ProgrammingTestAccepted()) << "a quick check makes no test";

    // An unknown device that refuses "PV SY 111" is taken as state 4 without a test.
    f.controller->answer = [](int, const std::string& t) -> std::optional<std::string> {
        return t == "GP" ? "GP 12345678" : "NO00";
    };
    EXPECT_EQ(c.Identify(false), CTarn3Doc::Programmable);
    EXPECT_FALSE(c.ProgrammingTestAccepted());

    // 300 does not fit in a byte; cut to one byte it would be 300 - 256 = 44, so it is refused.
    EXPECT_FALSE(f.doc->SetArmAddress(0, 300)) << "300 must never go out as 44";
}

TEST(DeviceConnection, TransferTargetNeedsAnAnswerAndForWritingFullAccess)
{
    test::TransferFixture f;
    // 7 is within range and becomes the target's address.
    ASSERT_TRUE(f.doc->SetArmAddress(0, 7));
    // true asks for write access, which needs the programming test to pass.
    TransferTarget target = TransferTarget::GetTransferPort(*f.doc, f.ports, true);
    ASSERT_TRUE(target);
    EXPECT_EQ(target.port, f.ports.GetPort(1));
    EXPECT_EQ(target.address, 7);

    f.locked = true; // the programming test is refused
    EXPECT_TRUE(TransferTarget::GetTransferPort(*f.doc, f.ports, false)) << "reading needs no full access";
    f.ui.messages.clear();
    EXPECT_FALSE(TransferTarget::GetTransferPort(*f.doc, f.ports, true));
    EXPECT_EQ(f.ui.messages, (std::vector<std::string>{"Command Rejected -  - Must be in Program Mode"}));

    // With no answer at all, not even a read target can be had.
    f.controller->answer = [](int, const std::string&) { return std::nullopt; };
    f.ui.messages.clear();
    EXPECT_FALSE(TransferTarget::GetTransferPort(*f.doc, f.ports, false));
    EXPECT_EQ(f.ui.messages, (std::vector<std::string>{"Error on COM1: - Timeout waiting for response"}));
}
