/*
 * Runs ComPort against an in-memory line: the MemoryLine is shared between the test and the
 * MemoryStream the port owns, so a test queues incoming bytes, sets failures and inspects what was
 * configured or written. The tests check that opening applies the Dcb and the baud table's read
 * time-out, that reads end at a terminator or after a count, which m_lastError code each failure
 * leaves, and how ReportError words it through CaptionUi. m_state reads 0 when the port did not
 * open, 1 once open or after a failed read, and 2 after a successful read.
 */
#include "comm/BaudTable.h"
#include "comm/ComPort.h"
#include "comm/CommStatus.h"

#include "CommTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace velquist;
using velquist::test::CaptionUi;
using velquist::test::MemoryLine;
using velquist::test::MemoryStream;

namespace {

Dcb MakeDcb(std::uint32_t rate, std::uint8_t bits = 8, std::uint8_t parity = Dcb::NoParity,
            std::uint8_t stop = Dcb::OneStopBit)
{
    Dcb d;
    d.BaudRate = rate;
    d.ByteSize = bits;
    d.Parity = parity;
    d.StopBits = stop;
    return d;
}

// The stream keeps the line it was given, so a test that replaces line must do so before calling
// Open.
struct PortFixture : ::testing::Test {
    std::shared_ptr<MemoryLine> line = std::make_shared<MemoryLine>();
    CaptionUi ui;
    std::unique_ptr<ComPort> Open(int com = 1, Dcb dcb = MakeDcb(38400))
    {
        return std::make_unique<ComPort>(com, dcb, std::make_unique<MemoryStream>(line), ui);
    }
};

} // namespace

TEST(BaudTable, ReadTimeOutsFollowTheIndex)
{
    // Each time-out is 2000 plus 1000 divided by one more than the index, truncated: index 2 gives
    // 2000 + 333 = 2333.
    const int expected[] = {3000, 2500, 2333, 2250, 2200, 2166, 2142};
    const std::uint32_t rates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400};
    for (int i = 0; i < BaudTable::kCount; ++i) {
        EXPECT_EQ(BaudTable::At(i).readTimeoutMs, expected[i]) << i;
        EXPECT_EQ(BaudTable::At(i).rate, rates[i]) << i;
        EXPECT_EQ(BaudTable::Find(rates[i]), i);
    }
}

TEST(CommStatus, Texts)
{
    EXPECT_STREQ(CommStatus::Text(0), "Communications status OK");
    EXPECT_STREQ(CommStatus::Text(5), "Overrrun Error detected in response");
    EXPECT_STREQ(CommStatus::Text(7), "Timeout waiting for response");
    EXPECT_STREQ(CommStatus::Text(9), "Protocol error in response");
    EXPECT_STREQ(CommStatus::Text(10), "Interrupted by the user");
    // Code 11 has no text and gives an empty string.
    EXPECT_STREQ(CommStatus::Text(11), "");
}

TEST_F(PortFixture, OpeningAppliesTheLineSettingsAndTheRateTimeOut)
{
    // LineSettings lists rate, data bits, parity code and stop bits; the parity codes seen are
    // none 0, even 2, mark 3 and space 4, and one and a half stop bits come out as 2.
    struct Case {
        Dcb dcb;
        LineSettings line;
        int timeout;
        const char* status;
    } cases[] = {
        {MakeDcb(38400), {38400, 8, 0, 1}, 2142, "Com1:38400,N,8,1"},
        {MakeDcb(600, 7, Dcb::EvenParity), {600, 7, 2, 1}, 3000, "Com1:600,E,7,1"},
        {MakeDcb(9600, 8, Dcb::NoParity, Dcb::TwoStopBits), {9600, 8, 0, 2}, 2200, "Com1:9600,N,8,2"},
        {MakeDcb(1200, 7, Dcb::SpaceParity, Dcb::One5StopBits), {1200, 7, 4, 2}, 2500, "Com1:1200,S,7,2"},
        // A rate outside the table really runs at 38400, so the status text tells the truth.
        {MakeDcb(115200), {38400, 8, 0, 1}, 2142, "Com1:38400,N,8,1"},
        {MakeDcb(300, 8, Dcb::MarkParity), {38400, 8, 3, 1}, 2142, "Com1:38400,M,8,1"},
    };
    for (const auto& c : cases) {
        line = std::make_shared<MemoryLine>();
        auto port = Open(1, c.dcb);
        SCOPED_TRACE(c.status);
        ASSERT_EQ(port->m_state, 1);
        EXPECT_EQ(line->line.baudRate, c.line.baudRate);
        EXPECT_EQ(line->line.dataBits, c.line.dataBits);
        EXPECT_EQ(line->line.parity, c.line.parity);
        EXPECT_EQ(line->line.stopBits, c.line.stopBits);
        EXPECT_EQ(line->readTimeoutMs, c.timeout);
        EXPECT_EQ(port->GetStatusText(), c.status);
    }
    line = std::make_shared<MemoryLine>();
    // Two-digit port numbers appear in full in the status text.
    EXPECT_EQ(Open(12)->GetStatusText(), "Com12:38400,N,8,1");
}

TEST_F(PortFixture, APortThatDidNotOpenDoesNothing)
{
    struct Case {
        const char* what;
        bool openFails, configureFails;
    } cases[] = {{"device missing", true, false}, {"settings refused", false, true}};
    // A port that failed to open leaves the four queued bytes unread, sends nothing and keeps
    // whatever error code it already had.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line = std::make_shared<MemoryLine>();
        line->openFails = c.openFails;
        line->configureFails = c.configureFails;
        auto port = Open();
        line->Arrive("abc\n");
        EXPECT_EQ(port->m_state, 0);
        EXPECT_EQ(port->GetStatusText(), "Comm Not Enabled");
        port->m_lastError = 7;
        char buf[8];
        EXPECT_EQ(port->Write("xyz", 0), 0u);
        EXPECT_EQ(port->Read(buf, 8, '\n'), 0);
        EXPECT_EQ(port->m_lastError, 7) << "left as it was";
        EXPECT_TRUE(line->written.empty());
        EXPECT_EQ(line->incoming.size(), 4u);
    }
    // A null stream is treated like a failed open.
    auto none = std::make_unique<ComPort>(1, MakeDcb(38400), nullptr, ui);
    EXPECT_EQ(none->m_state, 0);
}

TEST_F(PortFixture, TerminatorModeStopsAtTheTerminator)
{
    auto port = Open();
    line->Arrive("PV 1\x03rest");
    char buf[16] = {};
    // The count includes the terminator, and a successful read moves m_state to 2.
    EXPECT_EQ(port->Read(buf, 16, 0x03), 5);
    EXPECT_EQ(std::string(buf, 5), "PV 1\x03");
    EXPECT_EQ(port->m_lastError, 0);
    EXPECT_EQ(port->m_state, 2);
    EXPECT_EQ(line->incoming.size(), 4u) << "nothing read after the terminator";

    // Every byte value can end a read, 80 hex and above included.
    line->incoming.clear();
    line->Arrive("\x01\xFE\x85\x86");
    // 0x85 matches only because the received byte and the terminator are compared as unsigned
    // values; as a signed char the byte is negative.
    EXPECT_EQ(port->Read(buf, 16, 0x85), 3);
}

TEST_F(PortFixture, FullBufferWithoutTerminatorFailsAfterExactlyMaxBytes)
{
    auto port = Open();
    line->Arrive("0123456789");
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    // With max 6 and no terminator, the read takes six bytes, stores them, then fails with code 9
    // and returns 0, leaving m_state at 1.
    EXPECT_EQ(port->Read(buf, 6, '\n'), 0);
    EXPECT_EQ(port->m_lastError, 9);
    EXPECT_EQ(std::string(buf, 8), "012345##") << "nothing stored past max";
    EXPECT_EQ(line->incoming.size(), 4u) << "exactly max bytes taken";
    EXPECT_EQ(port->m_state, 1);
}

TEST_F(PortFixture, FailuresInTheMiddleOfAReadNeverSucceedPartly)
{
    // A terminator of -1 selects count mode. A time-out leaves code 7 and a hung-up device code 6,
    // the code a failed write also leaves; either way the read returns 0 although bytes arrived.
    struct Case {
        const char* what;
        bool hungUp;
        int terminator;
        int expected;
    } cases[] = {
        {"time-out, terminator mode", false, '\n', 7},
        {"time-out, count mode", false, -1, 7},
        {"device gone, terminator mode", true, '\n', 6},
        {"device gone, count mode", true, -1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line = std::make_shared<MemoryLine>();
        auto port = Open();
        line->hungUp = c.hungUp;
        line->Arrive("half a rep");
        char buf[64];
        EXPECT_EQ(port->Read(buf, 64, c.terminator), 0);
        EXPECT_EQ(port->m_lastError, c.expected);
        EXPECT_EQ(port->m_state, 1);
    }
}

TEST_F(PortFixture, CountModeReadsExactlyMax)
{
    auto port = Open();
    // In count mode the framing bytes and NUL are ordinary data.
    line->Arrive(std::string_view("\x03\x7F\x00zz", 5));
    std::uint8_t buf[3];
    EXPECT_EQ(port->Read(buf, 3, -1), 3);
    EXPECT_EQ(std::memcmp(buf, "\x03\x7F\x00", 3), 0);
    EXPECT_EQ(line->incoming.size(), 2u);
    // No room at all: refused before anything is read.
    EXPECT_EQ(port->Read(buf, 0, -1), 0);
    EXPECT_EQ(port->m_lastError, 9);
    EXPECT_EQ(line->incoming.size(), 2u);
}

TEST_F(PortFixture, WriteAndItsFailure)
{
    auto port = Open();
    // A length of 0 sends the text up to its NUL; an explicit length sends embedded NULs too.
    EXPECT_EQ(port->Write("LO\r\n", 0), 4u);
    EXPECT_EQ(port->Write("\x00\x01", 2), 2u);
    EXPECT_EQ(line->written, (std::vector<std::uint8_t>{'L', 'O', '\r', '\n', 0, 1}));
    line->writeFails = true;
    EXPECT_EQ(port->Write("x", 1), 0u);
    EXPECT_EQ(port->m_lastError, 6);
}

TEST_F(PortFixture, ReportErrorTexts)
{
    auto port = Open(3);
    port->m_lastError = 7;
    ui.answers.push_back(MsgResult::Cancel);
    // ReportError returns the button the user pressed; with no context text the message begins
    // with the port name.
    EXPECT_EQ(port->ReportError(nullptr, MsgButtons::OkCancel), MsgResult::Cancel);
    port->m_lastError = 9;
    port->ReportError("Reading totals", MsgButtons::Ok);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], "Error on COM3: - Timeout waiting for response");
    EXPECT_EQ(ui.buttons[0], MsgButtons::OkCancel);
    EXPECT_EQ(ui.messages[1], "Reading totals - Protocol error in response");
}

TEST_F(PortFixture, IoFailureShowsTheSystemsOwnText)
{
    auto port = Open();
    line->writeFails = true;
    port->Write("x", 1);
    ui.answers.push_back(MsgResult::Cancel); // whatever is pressed, the result is Abort
    // After the failed write, the message is the system's text for EIO rather than a status text,
    // and the requested OkCancel is replaced by Ok.
    EXPECT_EQ(port->ReportError(nullptr, MsgButtons::OkCancel), MsgResult::Abort);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], std::strerror(EIO));
    EXPECT_EQ(ui.captions[0], "Communications Error");
    EXPECT_EQ(ui.icons[0], MsgIcon::Information);
    EXPECT_EQ(ui.buttons[0], MsgButtons::Ok);
}

TEST_F(PortFixture, DestroyingThePortClosesTheStream)
{
    auto port = Open();
    port.reset();
    EXPECT_TRUE(line->closed);
}
