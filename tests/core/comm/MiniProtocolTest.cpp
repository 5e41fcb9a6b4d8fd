/*
 * Drives MiniProtocol over an in-memory line and checks its framing byte for byte, how
 * ReceiveReply and ReceiveBinary sort replies into results, and how a device status becomes error
 * text. Each test queues the device's answer with ReplyAfterFrame so it appears only after a frame
 * is written, then reads what the port sent from MemoryLine::written. Text reads give 0 or a
 * positive status, while binary reads give a byte count or a negated status.
 */
#include "comm/MiniProtocol.h"

#include "CommTestSupport.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;

namespace {

struct MiniFixture : ::testing::Test {
    std::shared_ptr<MemoryLine> line = std::make_shared<MemoryLine>();
    CaptionUi ui;
    MiniProtocol port{1, Dcb{38400, 8, 0, 0}, std::make_unique<MemoryStream>(line), ui};

    // Clears any earlier reply, queues `reply` to follow the next frame, sends a fixed command and
    // returns ReceiveReply's status, so the case table only has to vary the reply bytes.
    int Exchange(const std::vector<std::uint8_t>& reply, std::string& out)
    {
        line->incoming.clear();
        line->ReplyAfterFrame(reply);
        EXPECT_NE(port.SendCommand("PV SY 111", 0), nullptr);
        return port.ReceiveReply(out);
    }
};

} // namespace

TEST_F(MiniFixture, FrameByteForByte)
{
    EXPECT_EQ(port.m_opts.protocolType, 1);
    ASSERT_NE(port.SendCommand("PV SY 111", 0), nullptr);
    // The check byte 3F is the XOR of the twelve bytes from the address through ETX: 30 XOR 31 is
    // 01, and folding in "PV SY 111" and then 03 ends at 3F.
    const std::vector<std::uint8_t> expected{0x02, 0x30, 0x31, 'P', 'V',  ' ',  'S',  'Y',
                                             ' ',  '1',  '1',  '1', 0x03, 0x3F, 0x7F, 0x00};
    EXPECT_EQ(line->written, expected);
    EXPECT_EQ(line->writeSizes, (std::vector<std::size_t>{16})) << "the frame and its three trailer bytes in one write";
    auto frame = port.LastFrame();
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.end()), expected);
}

TEST_F(MiniFixture, Replies)
{
    auto wrongCheck = MiniReply("01", "PV SY 111 0010");
    // Flipping the low bit of the check byte (second from last, just before 7F) leaves a
    // well-formed frame that fails only the XOR test.
    wrongCheck[wrongCheck.size() - 2] ^= 0x01;
    auto noise = Bytes(std::string_view("\x7F\x00junk\x03\x55", 8));
    auto withNoise = MiniReply("01", "PV SY 111 OK");
    withNoise.insert(withNoise.begin(), noise.begin(), noise.end());
    auto noTrailer = MiniReply("01", "PV SY 111 OK");
    noTrailer.resize(noTrailer.size() - 2);
    auto cutOff = MiniReply("01", "PV SY 111 0010");
    // Six bytes keep STX, the two address bytes and three text bytes, so the reply stops
    // mid-frame.
    cutOff.resize(6);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> reply;
        int status;
        std::string text;
        std::uint32_t device;
    } cases[] = {
        {"answer", MiniReply("01", "PV SY 111 0010"), 0, "PV SY 111 0010", 0},
        {"noise before STX", withNoise, 0, "PV SY 111 OK", 0},
        {"another command's reply, then nothing", MiniReply("01", "GP 34B21A75"), 7, "", 0},
        {"rejected", MiniReply("07", "NO24"), 8, "", 24},
        {"rejected, NO followed by 03", MiniReply("01", "NO03"), 8, "", 3},
        {"wrong check byte", wrongCheck, 9, "", 0},
        {"no address", Bytes("\x02\x03\x03\x7F"), 9, "", 0},
        {"check byte missing", noTrailer, 7, "", 0},
        {"time-out in the middle", cutOff, 7, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = "unchanged";
        EXPECT_EQ(Exchange(c.reply, out), c.status);
        // Starting `out` with a marker shows that it is written only when the status is 0.
        EXPECT_EQ(out, c.status == 0 ? c.text : "unchanged");
        if (c.status == 8) {
            EXPECT_EQ(port.m_deviceError, c.device);
        }
    }
}

TEST_F(MiniFixture, LoopedBackLineGivesTheCommandItself)
{
    // A frame coming straight back: the caller has to tell it from an answer.
    line->ReplyAfterFrame(Bytes(std::string("\x02"
                                            "01PV SY 111\x03\x3F\x7F\x00",
                                            16)));
    port.SendCommand("PV SY 111", 0);
    std::string out;
    EXPECT_EQ(port.ReceiveReply(out), 0);
    EXPECT_EQ(out, "PV SY 111");
}

TEST_F(MiniFixture, BinaryFrameByteForByte)
{
    const std::uint8_t payload[] = {'S', 'V', ' ', 0x04, 0x02, 0x03, 0x7F, 0x1B, 0x00};
    ASSERT_NE(port.SendBinary(payload, sizeof payload), nullptr);
    // Each of 02, 03, 7F and 1B goes out as 1B followed by S, E, P or 1B, while 04 and 00 pass as
    // they are. The check byte 7E is the XOR over these escaped bytes, not over the raw payload.
    const std::vector<std::uint8_t> expected{0x02, 0x30, 0x31, 'S',  'V',  ' ',  0x04, 0x1B, 'S',  0x1B,
                                             'E',  0x1B, 'P',  0x1B, 0x1B, 0x00, 0x03, 0x7E, 0x7F, 0x00};
    EXPECT_EQ(line->written, expected);
    EXPECT_EQ(line->purges, 3) << "twice on opening, once before the frame";
}

TEST_F(MiniFixture, LargestBinaryPayloadFitsAndLargerIsRefused)
{
    std::vector<std::uint8_t> payload(TerminalProtocol::kMaxBinaryPayload, 0x1B); // every byte doubles
    ASSERT_NE(port.SendBinary(payload.data(), static_cast<unsigned>(payload.size())), nullptr);
    // The frame is STX, two address bytes, each payload byte doubled, ETX, then the check byte, 7F
    // and 00, which puts ETX fourth from the end.
    EXPECT_EQ(line->written.size(), 1 + 2 + 2 * payload.size() + 1 + 3);
    EXPECT_EQ(line->written[line->written.size() - 4], 0x03);

    line->written.clear();
    payload.push_back(0x00);
    // One byte over the limit is refused before anything is written, with m_lastError set to 2.
    EXPECT_EQ(port.SendBinary(payload.data(), static_cast<unsigned>(payload.size())), nullptr);
    EXPECT_EQ(port.m_lastError, 2);
    EXPECT_TRUE(line->written.empty());
}

TEST_F(MiniFixture, BinaryReplies)
{
    // Reply payload: the 5-byte request head, the status word (most significant byte first),
    // then data.
    auto body = [](std::uint8_t hi, std::uint8_t lo, std::vector<std::uint8_t> data = {}) {
        // Bytes 0 to 4 repeat the request sent in the loop below, so each built reply answers that
        // request.
        std::vector<std::uint8_t> b{'S', 'V', ' ', 0x04, 0x10, hi, lo};
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    auto badCheck = MiniReply("01", body(0, 0));
    // Inverting every bit of the check byte makes the frame fail its XOR test.
    badCheck[badCheck.size() - 2] ^= 0xFF;

    struct Case {
        const char* what;
        std::vector<std::uint8_t> reply;
        // When accepted, this is the count of unescaped payload bytes: 10 is the 5 head bytes, 2
        // status bytes and 3 data bytes, and the escaped case decodes five pairs to give 7 + 5 =
        // 12. Otherwise it is a negated status.
        int result;
        std::uint32_t status;
        std::vector<std::uint8_t> payload;
    } cases[] = {
        {"accepted", MiniReply("01", body(0, 0, {0xAA, 0x00, 0x0D})), 10, 0, body(0, 0, {0xAA, 0x00, 0x0D})},
        {"escaped data", MiniReply("01", body(0, 0, {0x1B, 'S', 0x1B, 'E', 0x1B, 'P', 0x1B, 0x1B, 0x1B, 'x'})), 12, 0,
         body(0, 0, {0x02, 0x03, 0x7F, 0x1B, 0x00})},
        {"status below 8000 hex", MiniReply("01", body(0x7F, 0xFF)), 7, 0x7FFF, body(0x7F, 0xFF)},
        {"bad CRC", MiniReply("01", body(0x80, 0x06)), -8, 0x8006, body(0x80, 0x06)},
        {"fatal", MiniReply("01", body(0xC0, 0x04)), -8, 0xC004, body(0xC0, 0x04)},
        {"wrong check byte", badCheck, -9, 0, {}},
        {"too short for a status word", MiniReply("01", Bytes("SV \x04")), -9, 0, {}},
        {"nothing", {}, -7, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line->incoming.clear();
        line->ReplyAfterFrame(c.reply);
        const std::uint8_t request[] = {'S', 'V', ' ', 0x04, 0x10};
        ASSERT_NE(port.SendBinary(request, sizeof request), nullptr);
        std::vector<std::uint8_t> out;
        // Cleared for each case so that a status left by the previous case cannot pass for this
        // one's.
        port.m_deviceError = 0;
        EXPECT_EQ(port.ReceiveBinary(out), c.result);
        EXPECT_EQ(port.m_lastError, c.result < 0 ? -c.result : 0);
        // A status of 8000 hex or more gives -8 but still fills `out` and m_deviceError, while
        // 7FFF counts as accepted. Check-byte, length and time-out failures leave both unchecked,
        // and m_lastError holds the negated result.
        if (c.result >= 0 || c.result == -8) {
            EXPECT_EQ(port.m_deviceError, c.status);
            EXPECT_EQ(out, c.payload);
        }
        if (c.status == 0xC004) {
            EXPECT_EQ(port.GetDeviceErrorText(), "Buffer Overrun");
        }
    }
}

TEST_F(MiniFixture, ABinaryReplyToAnotherRequestIsSkipped)
{
    // The first reply's fifth byte is 15 hex where the request has 14, so ReceiveBinary drops it
    // and returns the 8 bytes of the second reply.
    auto late = MiniReply("01", Bytes(std::string("SV \x04\x15\x00\x00\x11", 8)));
    const auto own = MiniReply("01", Bytes(std::string("SV \x04\x14\x00\x00\x22", 8)));
    late.insert(late.end(), own.begin(), own.end());
    line->ReplyAfterFrame(late);
    const std::uint8_t request[] = {'S', 'V', ' ', 0x04, 0x14, 0x00, 0x01};
    ASSERT_NE(port.SendBinary(request, sizeof request), nullptr);
    std::vector<std::uint8_t> out;
    ASSERT_EQ(port.ReceiveBinary(out), 8);
    EXPECT_EQ(out[4], 0x14);
    EXPECT_EQ(out[7], 0x22);
}

TEST_F(MiniFixture, RejectedBinaryReplyIsShownWithItsStatusText)
{
    line->ReplyAfterFrame(MiniReply("01", Bytes(std::string("SV \x04\x11\x80\x06", 7))));
    const std::uint8_t request[] = {'S', 'V', ' ', 0x04, 0x11};
    port.SendBinary(request, sizeof request);
    std::vector<std::uint8_t> out;
    ASSERT_EQ(port.ReceiveBinary(out), -8);
    EXPECT_EQ(port.GetDeviceErrorText(), "Bad CRC");
    port.ReportError("Error downloading database - ", MsgButtons::OkCancel);
    // The message is the caller's prefix, then " - ", then the text for the stored device status.
    EXPECT_EQ(ui.messages.at(0), "Error downloading database -  - Bad CRC");
}

TEST_F(MiniFixture, DeviceGoneGivesSixAtOnce)
{
    // hungUp makes the line report the device gone. The same status then comes back negated from
    // ReceiveBinary and positive from ReceiveReply.
    line->hungUp = true;
    port.SendBinary(reinterpret_cast<const std::uint8_t*>("SV "), 3);
    std::vector<std::uint8_t> out;
    EXPECT_EQ(port.ReceiveBinary(out), -6);
    std::string text;
    port.SendCommand("GP", 0);
    EXPECT_EQ(port.ReceiveReply(text), 6);
}
