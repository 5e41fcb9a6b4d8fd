/*
 * Exercises SerialDevice over a pseudo-terminal: the fixture opens the subordinate end through
 * SerialDevice at 38400 baud, 8 data bits, no parity and 1 stop bit, while the test drives the
 * controller descriptor. The tests cover bytes passing unchanged and which line settings Configure
 * accepts. They check the termios flags that LineAttributes computes and exclusive opening that
 * ends when a holder is killed. They also cover read time-outs, purging, flushing before close,
 * and how failures are reported for a closed far end or a path that is not a terminal.
 */
#include "platform/SerialDevice.h"

#include "PseudoTerminalPair.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <csignal>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace velquist;
using velquist::test::PseudoTerminalPair;

namespace {

using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Reads `n` bytes from the controller end, waiting at most a second for each.
std::vector<std::uint8_t> ReadMaster(int fd, std::size_t n)
{
    std::vector<std::uint8_t> got;
    while (got.size() < n) {
        pollfd p{fd, POLLIN, 0};
        // One second with nothing to read ends the loop, so a short result shows missing bytes
        // instead of hanging the test.
        if (::poll(&p, 1, 1000) <= 0)
            break;
        std::uint8_t buf[512];
        ssize_t r = ::read(fd, buf, sizeof buf);
        // A read of zero, or an error such as after the other end closes, also ends the loop.
        if (r <= 0)
            break;
        got.insert(got.end(), buf, buf + r);
    }
    return got;
}

struct SerialDeviceFixture : ::testing::Test {
    PseudoTerminalPair pty;
    // Declared after pty; members are built in declaration order, so pty.path() is already set
    // here.
    SerialDevice device{pty.path()};

    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(device.Open()) << device.LastError();
        // The fields are baud rate, data bits, a parity code and stop bits; parity code 0 means
        // none.
        ASSERT_TRUE(device.Configure({38400, 8, 0, 1}));
    }
};

} // namespace

TEST_F(SerialDeviceFixture, EveryByteValuePassesUnchangedBothWays)
{
    std::vector<std::uint8_t> all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<std::uint8_t>(b));

    ASSERT_TRUE(device.Write(all));
    EXPECT_EQ(ReadMaster(pty.master(), all.size()), all);

    ASSERT_EQ(::write(pty.master(), all.data(), all.size()), 256);
    // Each ReadByte waits up to a second, and the loop stops at the first result other than Ok.
    device.SetReadTimeout(1000);
    std::vector<std::uint8_t> got;
    std::uint8_t b;
    while (got.size() < all.size() && device.ReadByte(b) == ReadStatus::Ok)
        got.push_back(b);
    EXPECT_EQ(got, all);
}

TEST_F(SerialDeviceFixture, EveryLineSettingIsAccepted)
{
    // Every combination of the seven rates, 7 or 8 data bits, parity codes 0 to 4 and 1 or 2 stop
    // bits must be accepted.
    for (std::uint32_t rate : {600u, 1200u, 2400u, 4800u, 9600u, 19200u, 38400u})
        for (int bits : {7, 8})
            for (int parity = 0; parity <= 4; ++parity)
                for (int stop : {1, 2})
                    EXPECT_TRUE(device.Configure({rate, bits, parity, stop}))
                        << rate << ' ' << bits << ' ' << parity << ' ' << stop;
    // 115200 baud and 6 data bits are refused; the refusal sets LastError to EINVAL.
    EXPECT_FALSE(device.Configure({115200, 8, 0, 1}));
    EXPECT_FALSE(device.Configure({9600, 6, 0, 1}));
    EXPECT_EQ(device.LastError(), EINVAL);
}

// A pseudo-terminal ignores parity and some character sizes, so what the device asks of the
// driver is checked on the attributes it computes.
TEST(SerialDevice, LineAttributesFollowTheSettings)
{
    struct Case {
        LineSettings line;
        tcflag_t size;
        tcflag_t parity; // of PARENB | PARODD | CMSPAR
        bool twoStops;
        speed_t speed;
    };
    // Parity code 1 gives odd, 2 gives even, and 3 and 4 add CMSPAR, which makes mark and space
    // parity; 2 stop bits set CSTOPB.
    const Case cases[] = {
        {{38400, 8, 0, 1}, CS8, 0, false, B38400},
        {{600, 7, 1, 1}, CS7, PARENB | PARODD, false, B600},
        {{9600, 7, 2, 2}, CS7, PARENB, true, B9600},
        {{19200, 8, 3, 1}, CS8, PARENB | PARODD | CMSPAR, false, B19200},
        {{1200, 8, 4, 2}, CS8, PARENB | CMSPAR, true, B1200},
    };
    for (const Case& c : cases) {
        termios t{};
        // The starting flags include every flag the result must clear, plus PARENB, so each check
        // shows that LineAttributes cleared a flag rather than that it was never set.
        t.c_iflag = IXON | IXOFF | ICRNL | ISTRIP;
        t.c_cflag = CRTSCTS | CSTOPB | PARENB;
        t.c_lflag = ICANON | ECHO;
        ASSERT_TRUE(SerialDevice::LineAttributes(c.line, t)) << c.line.baudRate;
        SCOPED_TRACE(::testing::Message()
                     << c.line.baudRate << ' ' << c.line.dataBits << ' ' << c.line.parity << ' ' << c.line.stopBits);
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parity != 0) << "a parity bit is checked when there is one";
        EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << "no hardware flow control";
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP | PARMRK), 0u) << "every byte passes unchanged";
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(::cfgetispeed(&t), c.speed);
        EXPECT_EQ(::cfgetospeed(&t), c.speed);
    }
    // A refused setting must leave the termios untouched; the CS7 marker shows any partial write.
    // The refused values are 115200 baud, 6 data bits, parity code 5 and 3 stop bits.
    termios untouched{};
    untouched.c_cflag = CS7;
    for (LineSettings bad : {LineSettings{115200, 8, 0, 1}, LineSettings{9600, 6, 0, 1}, LineSettings{9600, 8, 5, 1},
                             LineSettings{9600, 8, 0, 3}}) {
        termios t = untouched;
        EXPECT_FALSE(SerialDevice::LineAttributes(bad, t));
        EXPECT_EQ(t.c_cflag, tcflag_t(CS7));
    }
}

TEST_F(SerialDeviceFixture, AKilledHolderLeavesTheLineFree)
{
    // The fixture's device is closed first, so only the child holds the line.
    device.Close();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    // The child opens the line, reports the result over the pipe and waits until it is killed, so
    // it never closes the device itself.
    if (child == 0) {
        SerialDevice held(pty.path());
        const char ok = held.Open() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child has opened the line, so the refusal below happens while the child
    // holds it.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    SerialDevice second(pty.path());
    EXPECT_FALSE(second.Open()) << "held by the other process";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // Once the child is killed and reaped, its descriptor is closed and a new opener succeeds.
    EXPECT_TRUE(second.Open()) << second.LastError();
    int exclusive = -1;
    // Opened directly, not through SerialDevice, so TIOCGEXCL reports the exclusive flag exactly
    // as the earlier holders left it.
    const int fd = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
    ::close(fd);
    EXPECT_EQ(exclusive, 0) << "no exclusive flag outlives a holder: it would lock out every user but root";
}

TEST_F(SerialDeviceFixture, ASecondOpenerIsRefusedUntilTheFirstCloses)
{
    SerialDevice second(pty.path());
    EXPECT_FALSE(second.Open());
    // A busy line is reported as EBUSY.
    EXPECT_EQ(second.LastError(), EBUSY);
    device.Close();
    EXPECT_TRUE(second.Open()) << "closing gives the device free again";
}

TEST_F(SerialDeviceFixture, TimeOutWaitsAboutTheGivenTime)
{
    device.SetReadTimeout(200);
    auto start = Clock::now();
    std::uint8_t b;
    EXPECT_EQ(device.ReadByte(b), ReadStatus::Timeout);
    long elapsed = ElapsedMs(start);
    // 10 ms of slack below 200 allows for clock rounding; the upper bound is loose so that loaded
    // machines do not fail the test.
    EXPECT_GE(elapsed, 190);
    EXPECT_LT(elapsed, 1500);
}

TEST_F(SerialDeviceFixture, PurgeDiscardsWhatWaits)
{
    ASSERT_EQ(::write(pty.master(), "old", 3), 3);
    ::usleep(20000);
    std::uint8_t b;
    device.SetReadTimeout(500);
    ASSERT_EQ(device.ReadByte(b), ReadStatus::Ok); // "ol" now buffered inside
    // PurgeReceive must drop both the bytes still queued in the terminal and those SerialDevice
    // has already buffered; the short time-out that follows shows nothing is left.
    EXPECT_TRUE(device.PurgeReceive());
    device.SetReadTimeout(50);
    EXPECT_EQ(device.ReadByte(b), ReadStatus::Timeout);
}

TEST_F(SerialDeviceFixture, ClosingRightAfterAWriteKeepsTheBytesForTheFarEnd)
{
    // A command written just before the port is handed to another program still arrives.
    const std::vector<std::uint8_t> request{'S', 'V', ' ', 0x04, 0x16, 0x46, 0xFE};
    ASSERT_TRUE(device.Write(request));
    // Write, Flush, then Close: the bytes must still be readable at the controller end after the
    // device has closed.
    ASSERT_TRUE(device.Flush());
    device.Close();
    EXPECT_EQ(ReadMaster(pty.master(), request.size()), request);
}

TEST_F(SerialDeviceFixture, FarEndClosingEndsAReadAtOnce)
{
    device.SetReadTimeout(5000);
    // With the controller end closed, ReadByte must return Failed at once instead of waiting out
    // the 5-second time-out.
    pty.CloseMaster();
    auto start = Clock::now();
    std::uint8_t b;
    EXPECT_EQ(device.ReadByte(b), ReadStatus::Failed);
    EXPECT_EQ(device.ReadByte(b), ReadStatus::Failed) << "and every later read";
    EXPECT_LT(ElapsedMs(start), 1000);
    EXPECT_NE(device.LastError(), 0);
    // Writes after the failure are refused as well.
    EXPECT_FALSE(device.Write(std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(SerialDevice, WhatIsNotASerialDeviceIsRefused)
{
    test::TempDir dir;
    std::ofstream(dir / "plain") << "x";
    SerialDevice plain((dir / "plain").string());
    EXPECT_FALSE(plain.Open());
    // A regular file can be opened but is not a terminal, so Open reports ENOTTY; a missing path
    // reports ENOENT.
    EXPECT_EQ(plain.LastError(), ENOTTY);
    SerialDevice missing((dir / "missing").string());
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.LastError(), ENOENT);
    std::uint8_t b;
    // Reads and writes on a device whose Open failed report failure.
    EXPECT_EQ(missing.ReadByte(b), ReadStatus::Failed);
    EXPECT_FALSE(missing.Write(std::vector<std::uint8_t>{1}));
}
