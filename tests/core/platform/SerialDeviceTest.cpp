#include "platform/SerialDevice.h"

#include "PseudoTerminalPair.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <poll.h>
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
        if (::poll(&p, 1, 1000) <= 0)
            break;
        std::uint8_t buf[512];
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r <= 0)
            break;
        got.insert(got.end(), buf, buf + r);
    }
    return got;
}

struct SerialDeviceFixture : ::testing::Test {
    PseudoTerminalPair pty;
    SerialDevice device{pty.path()};

    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(device.Open()) << device.LastError();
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
    device.SetReadTimeout(1000);
    std::vector<std::uint8_t> got;
    std::uint8_t b;
    while (got.size() < all.size() && device.ReadByte(b) == ReadStatus::Ok)
        got.push_back(b);
    EXPECT_EQ(got, all);
}

TEST_F(SerialDeviceFixture, EveryLineSettingIsAccepted)
{
    for (std::uint32_t rate : {600u, 1200u, 2400u, 4800u, 9600u, 19200u, 38400u})
        for (int bits : {7, 8})
            for (int parity = 0; parity <= 4; ++parity)
                for (int stop : {1, 2})
                    EXPECT_TRUE(device.Configure({rate, bits, parity, stop}))
                        << rate << ' ' << bits << ' ' << parity << ' ' << stop;
    EXPECT_FALSE(device.Configure({115200, 8, 0, 1}));
    EXPECT_FALSE(device.Configure({9600, 6, 0, 1}));
    EXPECT_EQ(device.LastError(), EINVAL);
}

TEST_F(SerialDeviceFixture, ASecondOpenerIsRefusedUntilTheFirstCloses)
{
    SerialDevice second(pty.path());
    EXPECT_FALSE(second.Open());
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
    EXPECT_TRUE(device.PurgeReceive());
    device.SetReadTimeout(50);
    EXPECT_EQ(device.ReadByte(b), ReadStatus::Timeout);
}

TEST_F(SerialDeviceFixture, FarEndClosingEndsAReadAtOnce)
{
    device.SetReadTimeout(5000);
    pty.CloseMaster();
    auto start = Clock::now();
    std::uint8_t b;
    EXPECT_EQ(device.ReadByte(b), ReadStatus::Failed);
    EXPECT_EQ(device.ReadByte(b), ReadStatus::Failed) << "and every later read";
    EXPECT_LT(ElapsedMs(start), 1000);
    EXPECT_NE(device.LastError(), 0);
    EXPECT_FALSE(device.Write(std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(SerialDevice, WhatIsNotASerialDeviceIsRefused)
{
    test::TempDir dir;
    std::ofstream(dir / "plain") << "x";
    SerialDevice plain((dir / "plain").string());
    EXPECT_FALSE(plain.Open());
    EXPECT_EQ(plain.LastError(), ENOTTY);
    SerialDevice missing((dir / "missing").string());
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.LastError(), ENOENT);
    std::uint8_t b;
    EXPECT_EQ(missing.ReadByte(b), ReadStatus::Failed);
    EXPECT_FALSE(missing.Write(std::vector<std::uint8_t>{1}));
}
