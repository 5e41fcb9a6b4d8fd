/*
 * Checks TerminalProtocol's text framing and reply handling over an in-memory line. A command goes
 * out as '*', a two-digit address, the text, CR and LF. ReceiveReply finds the next '*', takes the
 * text up to the final CR LF and skips a limited number of replies to other commands. It returns
 * 0, 7 on time-out, 8 on an NO rejection, or 9 for a bad frame or too many skipped replies, and
 * m_lastError holds the same value. Exchange wraps sending and receiving into one TextReply.
 */
#include "comm/CommStatus.h"
#include "comm/TerminalProtocol.h"

#include "CommTestSupport.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;
using namespace std::string_literals;

namespace {

// Port 1 at 38400 baud over a fresh line. The port reads and writes this same MemoryLine, which
// the tests inspect.
struct TerminalFixture : ::testing::Test {
    std::shared_ptr<MemoryLine> line = std::make_shared<MemoryLine>();
    CaptionUi ui;
    TerminalProtocol port{1, Dcb{38400, 8, 0, 0}, ComProtocol::kTerminal, std::make_unique<MemoryStream>(line), ui};
};

} // namespace

TEST_F(TerminalFixture, FrameByteForByte)
{
    EXPECT_EQ(port.m_opts.address, 1);
    EXPECT_EQ(port.m_opts.protocolType, 0);
    const std::uint8_t* frame = port.SendCommand("PV SY 111", 0);
    ASSERT_NE(frame, nullptr);
    // 2A is '*', 30 31 is address 1 padded to two digits, and 0D 0A end the frame.
    const std::vector<std::uint8_t> expected{0x2A, 0x30, 0x31, 'P', 'V', ' ', 'S', 'Y', ' ', '1', '1', '1', 0x0D, 0x0A};
    EXPECT_EQ(line->written, expected);
    EXPECT_EQ(std::vector<std::uint8_t>(frame, frame + 14), expected);

    line->written.clear();
    port.m_opts.address = 7;
    ASSERT_NE(port.SendCommand("LO", 0), nullptr);
    EXPECT_EQ(line->WrittenText(), "*07LO\r\n");
    line->written.clear();
    port.m_opts.address = 99;
    ASSERT_NE(port.SendCommand("GPxx", 2), nullptr) << "an explicit length counts, not the zero";
    EXPECT_EQ(line->WrittenText(), "*99GP\r\n");
}

TEST_F(TerminalFixture, SendClearsWhatIsStillWaiting)
{
    // This reply is already waiting before the command is sent. Only the one queued after the
    // frame is read, so sending discards what was buffered.
    line->Arrive("*01PV SY 111 OLD\r\n");
    line->ReplyAfterFrame("*01PV SY 111 NEW\r\n");
    ASSERT_NE(port.SendCommand("PV SY 111", 0), nullptr);
    std::string out;
    EXPECT_EQ(port.ReceiveReply(out), 0);
    EXPECT_EQ(out, "PV SY 111 NEW");
}

TEST_F(TerminalFixture, Replies)
{
    struct Case {
        const char* what;
        std::string reply;
        int status;
        std::string text; // on 0
        std::uint32_t device; // on 8
    } cases[] = {
        {"answer", "*01PV SY 111 0010\r\n", 0, "PV SY 111 0010", 0},
        {"other address not compared", "*42PV SY 111 2\r\n", 0, "PV SY 111 2", 0},
        {"noise before the start", "\r\n\x00\xFFgarbage\r\n*01PV SY 111 OK\r\n"s, 0, "PV SY 111 OK", 0},
        {"text ends at the last CR", "*01PV SY 111 A\rB\r\n", 0, "PV SY 111 A\rB", 0},
        {"text ends at a zero byte", "*01PV SY 111 AB\0CD\r\n"s, 0, "PV SY 111 AB", 0},
        {"the command alone (a looped-back line)", "*01PV SY 111\r\n", 0, "PV SY 111", 0},
        {"another command's reply, then nothing", "*01PV SY 110 7\r\n", 7, "", 0},
        {"empty text answers no command", "*01\r\n", 7, "", 0},
        {"rejected", "*07NO24\r\n", 8, "", 24},
        {"rejected, leading zero", "*01NO03\r\n", 8, "", 3},
        {"rejected, no number", "*01NO\r\n", 8, "", 0},
        {"rejected, number then text", "*01NO95 locked\r\n", 8, "", 95},
        {"no CR", "*01PV SY 111\n", 9, "", 0},
        {"too short for the address", "*1\r\n", 9, "", 0},
        {"no LF: time-out", "*01PV SY 111\r", 7, "", 0},
        {"nothing at all", "", 7, "", 0},
        {"only noise", "xyz", 7, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line->incoming.clear();
        line->ReplyAfterFrame(c.reply);
        ASSERT_NE(port.SendCommand("PV SY 111", 0), nullptr);
        // Preset to a value no case expects, so a rejection that failed to set it would be caught.
        port.m_deviceError = 12345;
        std::string out = "unchanged";
        EXPECT_EQ(port.ReceiveReply(out), c.status);
        EXPECT_EQ(port.m_lastError, c.status);
        EXPECT_EQ(out, c.status == 0 ? c.text : "unchanged");
        // The device error is the number right after NO: 03 gives 3, no digits give 0, and any
        // text after the digits is ignored.
        if (c.status == 8) {
            EXPECT_EQ(port.m_deviceError, c.device);
        }
    }
}

// A reply that came too late for its own command must not be taken for the next one's.
TEST_F(TerminalFixture, ALateReplyToAnEarlierCommandIsSkipped)
{
    // The first line answers PV BA 401, not XV BA 401, so it is skipped and the second line is
    // returned.
    line->ReplyAfterFrame("*01PV BA 401 5\r\n*01XV BA 401 3\r\n");
    ASSERT_NE(port.SendCommand("XV BA 401", 0), nullptr);
    std::string out;
    EXPECT_EQ(port.ReceiveReply(out), 0);
    EXPECT_EQ(out, "XV BA 401 3");

    // The stale PV BA 401 reply does not answer PV BA 501 and is skipped. The NO line after it is
    // then taken.
    line->ReplyAfterFrame("*01PV BA 401 5\r\n*01NO14\r\n");
    ASSERT_NE(port.SendCommand("PV BA 501", 0), nullptr);
    EXPECT_EQ(port.ReceiveReply(out), 8) << "a rejection cannot name its command and is taken";
    EXPECT_EQ(port.m_deviceError, 14u);

    std::string stale;
    // This makes kMaxSkippedReplies + 1 stale replies, one more than the reader will skip, so it
    // gives up with 9 before it reaches the right answer.
    for (int i = 0; i <= TerminalProtocol::kMaxSkippedReplies; ++i)
        stale += "*01PV BA 401 5\r\n";
    line->ReplyAfterFrame(stale + "*01PV BA 501 1\r\n");
    ASSERT_NE(port.SendCommand("PV BA 501", 0), nullptr);
    out = "unchanged";
    EXPECT_EQ(port.ReceiveReply(out), 9) << "a line that keeps answering something else";
    EXPECT_EQ(out, "unchanged");
}

TEST(TerminalProtocol, WhatAnswersACommand)
{
    // A reply must start with the whole sent command, so PV SY 11 is too short, unless it is a
    // rejection. NOTE does not count as a rejection, and an empty command accepts anything.
    EXPECT_TRUE(TerminalProtocol::Answers("PV SY 111 0", "PV SY 111"));
    EXPECT_TRUE(TerminalProtocol::Answers("NO24", "PC SY 111 0"));
    EXPECT_TRUE(TerminalProtocol::Answers("anything", "")) << "nothing sent: nothing to compare";
    EXPECT_FALSE(TerminalProtocol::Answers("PV SY 11", "PV SY 111"));
    EXPECT_FALSE(TerminalProtocol::Answers("XV SY 111 1", "PV SY 111"));
    EXPECT_FALSE(TerminalProtocol::Answers("NOTE", "PV SY 111"));
}

TEST_F(TerminalFixture, RejectionTextAndItsBox)
{
    line->ReplyAfterFrame("*07NO24\r\n");
    port.SendCommand("PC CF 001 1", 0);
    std::string out;
    ASSERT_EQ(port.ReceiveReply(out), 8);
    EXPECT_EQ(port.GetDeviceErrorText(), "Must be in Program Mode");

    port.m_deviceError = 3;
    ui.answers.push_back(MsgResult::Cancel);
    // ReportError returns the user's choice, which here is the Cancel queued in the test's Ui.
    EXPECT_EQ(port.ReportError(nullptr, MsgButtons::OkCancel), MsgResult::Cancel);
    port.ReportError("Error in transfer - ", MsgButtons::OkCancel);
    // Any other failure is shown with the port's own prefix; the caller's is not used.
    port.m_lastError = 7;
    port.ReportError("Error in transfer - ", MsgButtons::OkCancel);
    ASSERT_EQ(ui.messages.size(), 3u);
    // A null prefix is replaced by "Command Rejected - ". Either prefix is followed by " - " and
    // the device error text.
    EXPECT_EQ(ui.messages[0], "Command Rejected -  - Value out of Range");
    EXPECT_EQ(ui.messages[1], "Error in transfer -  - Value out of Range");
    EXPECT_EQ(ui.messages[2], "Error on COM1: - Timeout waiting for response");
}

TEST_F(TerminalFixture, OverlongReplyIsAProtocolErrorWithinTheBuffer)
{
    std::string reply = "*01" + std::string(TerminalProtocol::kMaxReply + 100, 'x') + "\r\n";
    line->ReplyAfterFrame(reply);
    port.SendCommand("PV SY 111", 0);
    std::string out = "unchanged";
    EXPECT_EQ(port.ReceiveReply(out), 9);
    EXPECT_EQ(out, "unchanged");
    // The reply is kMaxReply + 105 bytes long. The reader takes the '*' and kMaxReply more bytes,
    // leaving 104 unread.
    EXPECT_EQ(line->incoming.size(), reply.size() - 1 - TerminalProtocol::kMaxReply)
        << "the start byte and exactly the buffer's worth taken";
}

TEST_F(TerminalFixture, FramesThatCannotBeBuiltAreRefused)
{
    // Two digits cannot hold 100, so the frame is refused with m_lastError 2 and nothing is
    // written.
    port.m_opts.address = 100;
    EXPECT_EQ(port.SendCommand("LO", 0), nullptr);
    EXPECT_EQ(port.m_lastError, 2);
    port.m_opts.address = 1;
    std::string huge(TerminalProtocol::kMaxCommandLength + 1, 'A');
    EXPECT_EQ(port.SendCommand(huge.c_str(), 0), nullptr);
    EXPECT_EQ(port.m_lastError, 2);
    EXPECT_TRUE(line->written.empty());
    std::string largest(TerminalProtocol::kMaxCommandLength, 'A');
    EXPECT_NE(port.SendCommand(largest.c_str(), 0), nullptr);
    // The five framing bytes are '*', two address digits, CR and LF.
    EXPECT_EQ(line->written.size(), largest.size() + 5);
}

TEST_F(TerminalFixture, WriteFailureAndClosedPort)
{
    line->writeFails = true;
    EXPECT_EQ(port.SendCommand("LO", 0), nullptr);
    EXPECT_EQ(port.m_lastError, 6);

    auto closedLine = std::make_shared<MemoryLine>();
    closedLine->openFails = true;
    TerminalProtocol closed{2, Dcb{}, ComProtocol::kTerminal, std::make_unique<MemoryStream>(closedLine), ui};
    // Preset so that ReceiveReply on the never-opened port can be seen to return this stored
    // value.
    closed.m_lastError = 7;
    closedLine->Arrive("*01OK\r\n");
    std::string out;
    EXPECT_EQ(closed.SendCommand("LO", 0), nullptr);
    EXPECT_EQ(closed.ReceiveReply(out), 7) << "the last error, the line untouched";
    EXPECT_EQ(closedLine->incoming.size(), 7u);
}

TEST_F(TerminalFixture, ExchangeChecksTheAddressBeforeTheLine)
{
    // 0 and -1 are refused as well as 100 and above, and `sent` stays false for each.
    for (int address : {0, 100, 300, -1}) {
        const TextReply reply = port.Exchange(address, "PV SY 111");
        EXPECT_EQ(reply.status, CommStatus::TransmitError) << address;
        EXPECT_FALSE(reply.sent);
    }
    EXPECT_TRUE(line->written.empty()) << "300 is not sent as 44";

    line->ReplyAfterFrame("*07NO24\r\n");
    const TextReply refused = port.Exchange(7, "PC SY 111 0");
    EXPECT_TRUE(refused.sent);
    EXPECT_TRUE(refused.Rejected());
    EXPECT_EQ(refused.deviceError, 24u);
    // A rejected Exchange still wrote its frame once, with the given address.
    EXPECT_EQ(line->WrittenText(), "*07PC SY 111 0\r\n");
}
