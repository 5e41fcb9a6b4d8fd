// The program's line code against the simulated controller over a real pseudo-terminal:
// frames as the controller receives them, replies, rejections, damaged and missing replies,
// binary messages and the sharing of an open port.
#include "SimLink.h"

#include "comm/CommStatus.h"
#include "comm/MiniProtocol.h"
#include "document/CTarn3Doc.h"
#include "model/DefinitionSource.h"
#include "transfer/DeviceConnection.h"

#include <gtest/gtest.h>

namespace velquist::test {

namespace {

constexpr const char* kSignatureReply = "GP 34B21A75"; // revision 10.26

// Identification needs no program-code definitions.
class NoDefinitions : public DefinitionSource {
public:
    // Builds the source from an empty list, and its Load always reports failure, so the document
    // starts with no program-code definitions at all.
    NoDefinitions() : DefinitionSource({}) {}
    bool Load(CDirectory&) const override { return false; }
};

ComProtocol* OpenCom1(SimLink& link, bool minicomputer)
{
    // A port that fails to open comes back as nullptr, which each test checks with ASSERT_NE
    // before using it.
    return link.ports.OpenPort(1, minicomputer, nullptr) ? link.ports.GetPort(1) : nullptr;
}

} // namespace

TEST(ControllerLinkTest, FramesReachTheControllerByteForByteAndRepliesComeBack)
{
    // Each case pairs a command with the exact frame the simulator must record for it and the
    // start of the reply it must return.
    struct Case {
        bool minicomputer;
        int address;
        const char* command;
        const char* frame; // as the controller receives it (up to the Minicomputer 7F)
        const char* replyStart;
    };
    const Case cases[] = {
        {false, 7, "GP", "2A 30 37 47 50 0D 0A", kSignatureReply},
        {false, 1, "PV SY 111", "2A 30 31 50 56 20 53 59 20 31 31 31 0D 0A", "PV SY 111 "},
        {true, 7, "GP", "02 30 37 47 50 03 13 7F", kSignatureReply},
        {true, 1, "PV SY 111", "02 30 31 50 56 20 53 59 20 31 31 31 03 3F 7F", "PV SY 111 "},
    };
    // Addresses 1 and 7 match the case addresses, so the simulator answers every frame below.
    SimLink link({"--addresses", "1,7", "--verbose"});
    ASSERT_TRUE(link.sim.Running());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case opens COM1 again with its own protocol choice before setting the address that
        // goes into the frame.
        ComProtocol* port = OpenCom1(link, c.minicomputer);
        ASSERT_NE(port, nullptr);
        port->m_opts.address = std::uint8_t(c.address);
        ASSERT_NE(port->SendCommand(c.command, 0), nullptr);
        std::string reply;
        EXPECT_EQ(port->ReceiveReply(reply), CommStatus::Ok);
        // rfind with position 0 is a prefix test: the reply to PV SY 111 continues after "PV SY
        // 111 " with text the test does not check.
        EXPECT_EQ(reply.rfind(c.replyStart, 0), 0u) << reply;
    }
    // The simulator is stopped before its record is read, so the list compared below holds all
    // four frames, in the order the cases sent them.
    link.sim.Stop();
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(c.frame);
    EXPECT_EQ(link.sim.FramesReceived(), expected);
}

TEST(ControllerLinkTest, RejectionsDamagedRepliesAndLineNoise)
{
    struct Case {
        const char* name;
        std::vector<std::string> simArgs;
        bool minicomputer;
        const char* command;
        int status;
        std::uint32_t deviceError;
        const char* text; // the reply, or the device error text of a rejection
    };
    // Each case starts its own simulator, so a fault switched on for one case cannot carry over
    // into the next.
    const Case cases[] = {
        {"locked, terminal", {"--locked"}, false, "PC SY 111 0", CommStatus::Rejected, 24, "Must be in Program Mode"},
        {"locked, minicomputer",
         {"--locked"},
         true,
         "PC SY 111 0",
         CommStatus::Rejected,
         24,
         "Must be in Program Mode"},
        {"wrong check byte", {"--bad-check", "1"}, true, "GP", CommStatus::ProtocolError, 0, ""},
        {"noise, terminal", {"--noise", "1"}, false, "GP", CommStatus::Ok, 0, kSignatureReply},
        {"noise, minicomputer", {"--noise", "1"}, true, "GP", CommStatus::Ok, 0, kSignatureReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(c.simArgs);
        ASSERT_TRUE(link.sim.Running());
        // The cast exposes the device error code and its text, which are checked only for
        // rejections.
        auto* port = static_cast<TV3Protocol*>(OpenCom1(link, c.minicomputer));
        ASSERT_NE(port, nullptr);
        ASSERT_NE(port->SendCommand(c.command, 0), nullptr);
        // The reply keeps this sentinel unless the status is Ok, which shows that a failed receive
        // writes nothing into it.
        std::string reply = "untouched";
        EXPECT_EQ(port->ReceiveReply(reply), c.status);
        if (c.status == CommStatus::Rejected) {
            EXPECT_EQ(port->m_deviceError, c.deviceError);
            EXPECT_EQ(port->GetDeviceErrorText(), c.text);
        }
        EXPECT_EQ(reply, c.status == CommStatus::Ok ? c.text : "untouched");
    }
}

TEST(ControllerLinkTest, BinaryMessagesKeepFramingBytesAndCarryTheStatusWord)
{
    SimLink link;
    auto* port = dynamic_cast<MiniProtocol*>(OpenCom1(link, true));
    ASSERT_NE(port, nullptr);

    // Function 7E sends its data back: every byte with a meaning on the line survives.
    const std::vector<std::uint8_t> data = {0x02, 0x03, 0x7F, 0x1B, 0x00, 0x0D, 0x0A, 0x1B, 0x53, 0xFF};
    std::vector<std::uint8_t> request = {'S', 'V', ' ', 0x7E, 0x00};
    request.insert(request.end(), data.begin(), data.end());
    ASSERT_NE(port->SendBinary(request.data(), unsigned(request.size())), nullptr);
    std::vector<std::uint8_t> reply;
    // The reply is the request's 5-byte header, two further bytes that are not compared, then the
    // data: 10 data bytes give 7 + 10 = 17.
    ASSERT_EQ(port->ReceiveBinary(reply), int(7 + data.size()));
    EXPECT_EQ(std::vector<std::uint8_t>(reply.begin(), reply.begin() + 5),
              std::vector<std::uint8_t>(request.begin(), request.begin() + 5));
    EXPECT_EQ(std::vector<std::uint8_t>(reply.begin() + 7, reply.end()), data);
    EXPECT_EQ(port->m_deviceError, 0u);

    // Function 7D answers with the status word it is given: 8006 is a rejection.
    const std::uint8_t badCrc[] = {'S', 'V', ' ', 0x7D, 0x00, 0x80, 0x06};
    ASSERT_NE(port->SendBinary(badCrc, sizeof badCrc), nullptr);
    // A rejection comes back as a negated status, and m_deviceError holds the word sent as 0x80,
    // 0x06, that is 0x8006.
    EXPECT_EQ(port->ReceiveBinary(reply), -CommStatus::Rejected);
    EXPECT_EQ(port->m_deviceError, 0x8006u);
    EXPECT_EQ(port->GetDeviceErrorText(), "Bad CRC");
}

TEST(ControllerLinkTest, LoopedBackLineGivesTheCommandItselfAndIdentificationWarns)
{
    SimLink link({"--echo"});
    ComProtocol* port = OpenCom1(link, true);
    ASSERT_NE(port, nullptr);
    ASSERT_NE(port->SendCommand("PV SY 111", 0), nullptr);
    std::string reply;
    // A looped-back line returns the frame itself, which the protocol layer accepts as an Ok reply
    // equal to the command.
    EXPECT_EQ(port->ReceiveReply(reply), CommStatus::Ok);
    EXPECT_EQ(reply, "PV SY 111");

    CTarn3Doc doc(NoDefinitions(), link.ui);
    doc.OnNewDocument();
    doc.SetPort(1);
    // Only identification recognises the echo: it reports NoController and shows exactly one
    // message through the UI.
    EXPECT_EQ(DeviceConnection(doc, link.ports).Identify(false), CTarn3Doc::NoController);
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{"Response invalid - echo detected. \nCheck wiring, port "
                                                         "selection (is port attached to a modem?)"});
}

// Waits the per-byte time-out of the line (about 2.1 s at 38400 bit/s).
TEST(ControllerLinkTest, MissingReplyTimesOutWithNothingPartial)
{
    SimLink link({"--drop", "1"});
    ComProtocol* port = OpenCom1(link, false);
    ASSERT_NE(port, nullptr);
    ASSERT_NE(port->SendCommand("GP", 0), nullptr);
    std::string reply = "untouched";
    EXPECT_EQ(port->ReceiveReply(reply), CommStatus::Timeout);
    // The time-out is kept in m_lastError as well as being returned.
    EXPECT_EQ(port->m_lastError, CommStatus::Timeout);
    EXPECT_EQ(reply, "untouched");
}

TEST(ControllerLinkTest, SharedPortStaysOpenUntilItsLastUserLetsGo)
{
    SimLink link;
    ComProtocol* port = OpenCom1(link, true);
    ASSERT_NE(port, nullptr);
    // The status text gives the port name followed by its line settings.
    EXPECT_EQ(port->GetStatusText(), "Com1:38400,N,8,1");
    ASSERT_EQ(link.ports.AddPortRef(1), 1);
    ASSERT_EQ(link.ports.AddPortRef(1), 1);

    // A release that leaves other users returns 0 and keeps the same open port, still usable for a
    // command.
    EXPECT_EQ(link.ports.ReleasePort(1), 0);
    ASSERT_EQ(link.ports.GetPort(1), port);
    ASSERT_NE(port->SendCommand("GP", 0), nullptr);
    std::string reply;
    EXPECT_EQ(port->ReceiveReply(reply), CommStatus::Ok);
    EXPECT_EQ(reply, kSignatureReply);

    // The final release returns 1 and the port is gone from the table.
    EXPECT_EQ(link.ports.ReleasePort(1), 1);
    EXPECT_EQ(link.ports.GetPort(1), nullptr);
    // Closed for real: the line can be opened again.
    EXPECT_NE(OpenCom1(link, true), nullptr);
}

} // namespace velquist::test
