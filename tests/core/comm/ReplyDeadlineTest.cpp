// A reply has an overall deadline besides the per-byte time-out, a pending read ends on an
// interrupt, and a late reply is awaited before a command is repeated.
#include "comm/CommStatus.h"
#include "comm/TerminalProtocol.h"

#include "CommTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace velquist;
using namespace velquist::test;

namespace {

using Clock = std::chrono::steady_clock;

// A line that never stops talking and never frames: a byte every millisecond, no start byte.
class TalkingStream : public ByteStream {
public:
    explicit TalkingStream(unsigned* bytesRead) : m_bytesRead(bytesRead) {}
    bool Open() override { return true; }
    bool Configure(const LineSettings&) override { return true; }
    void SetReadTimeout(int ms) override { m_timeout = ms; }
    int ReadTimeout() const override { return m_timeout; }
    ReadStatus ReadByte(std::uint8_t& b) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        b = 'x';
        ++*m_bytesRead;
        return ReadStatus::Ok;
    }
    bool Write(std::span<const std::uint8_t>) override { return true; }
    bool PurgeReceive() override { return true; }
    bool Flush() override { return true; }
    void Close() override {}
    int LastError() const override { return 0; }
    std::string Name() const override { return "talking"; }

private:
    unsigned* m_bytesRead;
    int m_timeout = 0;
};

long MsSince(Clock::time_point t)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

} // namespace

TEST(ReplyDeadline, FollowsTheRateAndTheReadTimeOut)
{
    CaptionUi ui;
    TerminalProtocol fast{1, Dcb{38400, 8, 0, 0}, ComProtocol::kTerminal,
                          std::make_unique<MemoryStream>(std::make_shared<MemoryLine>()), ui};
    TerminalProtocol slow{2, Dcb{600, 8, 0, 0}, ComProtocol::kTerminal,
                          std::make_unique<MemoryStream>(std::make_shared<MemoryLine>()), ui};
    // The read time-out for the first byte, then 4104 characters of 11 bits.
    EXPECT_EQ(fast.ReplyDeadlineMs(), 2142 + 1175 + 1);
    EXPECT_EQ(slow.ReplyDeadlineMs(), 3000 + 75240 + 1);
}

TEST(ReplyDeadline, ALineThatNeverFramesEndsInAProtocolError)
{
    unsigned bytes = 0;
    CaptionUi ui;
    TerminalProtocol port{1, Dcb{38400, 8, 0, 0}, ComProtocol::kTerminal, std::make_unique<TalkingStream>(&bytes), ui};
    port.Stream()->SetReadTimeout(20);
    ASSERT_NE(port.SendCommand("PV SY 111", 0), nullptr);
    const auto start = Clock::now();
    std::string out;
    EXPECT_EQ(port.ReceiveReply(out), CommStatus::ProtocolError);
    EXPECT_GE(MsSince(start), port.ReplyDeadlineMs() - 5);
    EXPECT_LT(MsSince(start), port.ReplyDeadlineMs() + 1000);
}

TEST(ReplyDeadline, AnInterruptEndsThePendingReplyOnly)
{
    unsigned bytes = 0;
    CaptionUi ui;
    TerminalProtocol port{1, Dcb{38400, 8, 0, 0}, ComProtocol::kTerminal, std::make_unique<TalkingStream>(&bytes), ui};
    port.Stream()->SetReadTimeout(20);
    unsigned interrupts = 0;
    port.SetInterruptCount([&] {
        if (bytes == 50 && interrupts == 0)
            interrupts = 1; // Ctrl+C while the 50th byte comes in
        return interrupts;
    });
    ASSERT_NE(port.SendCommand("PV SY 111", 0), nullptr);
    std::string out;
    const auto start = Clock::now();
    EXPECT_EQ(port.ReceiveReply(out), CommStatus::Interrupted);
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_EQ(bytes, 50u);

    // The next command (for example the end of programming) is read as usual.
    ASSERT_NE(port.SendCommand("LO", 0), nullptr);
    EXPECT_EQ(port.ReceiveReply(out), CommStatus::ProtocolError);
    EXPECT_GT(bytes, 100u);
}

TEST(ReplyDeadline, ALateReplyIsAwaitedWithoutSendingAgain)
{
    auto line = std::make_shared<MemoryLine>();
    CaptionUi ui;
    TerminalProtocol port{1, Dcb{38400, 8, 0, 0}, ComProtocol::kTerminal, std::make_unique<MemoryStream>(line), ui};
    ASSERT_EQ(port.Exchange(1, "PV BA 401").status, CommStatus::Timeout);
    line->Arrive("*01PV BA 401 5\r\n"); // the reply, after its time-out
    const TextReply late = port.AwaitReply();
    EXPECT_TRUE(late.Accepted());
    EXPECT_EQ(late.text, "PV BA 401 5");
    EXPECT_EQ(line->WrittenText(), "*01PV BA 401\r\n") << "sent once";
}
