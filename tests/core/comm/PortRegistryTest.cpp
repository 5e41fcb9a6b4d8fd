/*
 * Exercises PortRegistry, which opens ports by COM number 1 to 99, keeps one port per number and
 * counts each number's users. Settings come from the given Dcb, else the profile's Comm entry,
 * else 38400,N,8,1, and the second OpenPort argument picks MiniProtocol. AddPortRef and
 * ReleasePort change the count, and the release that closes the port returns 1. Reopening swaps
 * the port but keeps the count.
 */
#include "comm/MiniProtocol.h"
#include "comm/PortRegistry.h"

#include "CommTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace velquist;
using namespace velquist::test;

namespace {

// Gives the registry a factory that counts the streams it makes and ties each one to the
// MemoryLine for its COM number. A test can then see what a port wrote and whether its line was
// closed.
struct RegistryFixture : ::testing::Test {
    TempDir dir;
    ProfileFile settings{dir / "VQ3X.INI"};
    CaptionUi ui;
    std::map<int, std::shared_ptr<MemoryLine>> lines; // the line each COM number gets, made on demand
    int streamsMade = 0;
    PortRegistry registry{ui, settings, [this](int n) {
                              ++streamsMade;
                              return std::make_unique<MemoryStream>(Line(n));
                          }};

    std::shared_ptr<MemoryLine> Line(int n)
    {
        // The line is made on first use and kept in `lines`, so the test and the port share one
        // line object.
        auto& l = lines[n];
        if (!l)
            l = std::make_shared<MemoryLine>();
        return l;
    }
};

} // namespace

TEST_F(RegistryFixture, OpensWithTheStoredSettingsOrTheDefault)
{
    settings.WriteString("Comm", "COM3", "9600,E,7,1");
    ASSERT_EQ(registry.OpenPort(3, false, nullptr), 1);
    ASSERT_NE(registry.GetPort(3), nullptr);
    EXPECT_EQ(registry.GetPort(3)->GetStatusText(), "Com3:9600,E,7,1");
    EXPECT_EQ(registry.GetPort(3)->m_opts.protocolType, 0);
    EXPECT_EQ(registry.GetPort(3)->m_opts.address, 1);

    ASSERT_EQ(registry.OpenPort(4, true, nullptr), 1);
    EXPECT_EQ(registry.GetPort(4)->GetStatusText(), "Com4:38400,N,8,1");
    EXPECT_NE(dynamic_cast<MiniProtocol*>(registry.GetPort(4)), nullptr);
    EXPECT_EQ(registry.GetPort(4)->m_opts.protocolType, 1);

    const Dcb given{1200, 8, Dcb::NoParity, Dcb::TwoStopBits};
    ASSERT_EQ(registry.OpenPort(5, false, &given), 1);
    EXPECT_EQ(registry.GetPort(5)->GetStatusText(), "Com5:1200,N,8,2");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(registry.UserCount(3), 0) << "opening adds no user";
}

TEST_F(RegistryFixture, UnusableStoredSettingsFailSilently)
{
    settings.WriteString("Comm", "COM2", "fast please");
    // An unreadable stored setting makes OpenPort return 0 without showing anything, unlike a
    // device that will not open.
    EXPECT_EQ(registry.OpenPort(2, false, nullptr), 0);
    EXPECT_EQ(registry.GetPort(2), nullptr);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(streamsMade, 0) << "the device is not even touched";
}

TEST_F(RegistryFixture, DeviceThatCannotBeOpenedIsReported)
{
    Line(12)->openFails = true;
    EXPECT_EQ(registry.OpenPort(12, true, nullptr), 0);
    EXPECT_EQ(registry.GetPort(12), nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Unable to open Com12 - Not found or in use");
    // A port that failed to open was never added, so it cannot gain a user.
    EXPECT_EQ(registry.AddPortRef(12), 0);
}

TEST_F(RegistryFixture, NumbersOutsideOneToNinetyNine)
{
    for (int n : {-1, 0, 100}) {
        EXPECT_EQ(registry.OpenPort(n, false, nullptr), 0) << n;
        EXPECT_EQ(registry.GetPort(n), nullptr) << n;
        EXPECT_EQ(registry.AddPortRef(n), 0) << n;
        EXPECT_EQ(registry.ReleasePort(n), 0) << n;
    }
    EXPECT_EQ(streamsMade, 0);
    // 99 is the highest number accepted.
    EXPECT_EQ(registry.OpenPort(99, false, nullptr), 1);
}

TEST_F(RegistryFixture, LastUserClosesThePort)
{
    ASSERT_EQ(registry.OpenPort(1, false, nullptr), 1);
    EXPECT_EQ(registry.AddPortRef(1), 1);
    EXPECT_EQ(registry.AddPortRef(1), 1);
    // With two users, the first release leaves the port open and the second closes it and returns
    // 1.
    EXPECT_EQ(registry.ReleasePort(1), 0);
    EXPECT_NE(registry.GetPort(1), nullptr);
    EXPECT_FALSE(Line(1)->closed);
    EXPECT_EQ(registry.ReleasePort(1), 1);
    EXPECT_EQ(registry.GetPort(1), nullptr);
    EXPECT_TRUE(Line(1)->closed);
    EXPECT_EQ(registry.ReleasePort(1), 0) << "nothing left to close";
    EXPECT_EQ(registry.UserCount(1), 0);
}

TEST_F(RegistryFixture, ReleaseWithoutAUserStillCloses)
{
    ASSERT_EQ(registry.OpenPort(6, false, nullptr), 1);
    // With no users counted, the first release closes the port and returns 1.
    EXPECT_EQ(registry.ReleasePort(6), 1);
    EXPECT_EQ(registry.GetPort(6), nullptr);
    EXPECT_EQ(registry.UserCount(6), 0);
}

TEST_F(RegistryFixture, ReopeningReplacesThePortAndKeepsItsUsers)
{
    ASSERT_EQ(registry.OpenPort(1, false, nullptr), 1);
    registry.AddPortRef(1);
    auto first = Line(1);
    lines[1] = nullptr; // the reopened port gets a fresh line
    ASSERT_EQ(registry.OpenPort(1, true, nullptr), 1);
    EXPECT_TRUE(first->closed);
    EXPECT_NE(dynamic_cast<MiniProtocol*>(registry.GetPort(1)), nullptr);
    // The count belongs to the COM number, not to the port object, so the user added before
    // reopening is still there.
    EXPECT_EQ(registry.UserCount(1), 1);

    registry.ClosePort(1);
    EXPECT_EQ(registry.GetPort(1), nullptr);
    EXPECT_TRUE(Line(1)->closed);
    EXPECT_EQ(registry.UserCount(1), 1) << "the documents still hold the line";
}

TEST(PortRegistryDefault, WithoutAFactoryTheSettingsNameTheDevice)
{
    TempDir dir;
    ProfileFile settings(dir / "VQ3X.INI");
    // Without a factory the registry opens the device named in the Ports section. A missing file
    // yields the not-found text with that path in parentheses.
    settings.WriteString("Ports", "COM7", (dir / "no-such-device").string());
    ScriptedUi ui;
    PortRegistry registry(ui, settings);
    EXPECT_EQ(registry.OpenPort(7, false, nullptr), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Unable to open Com7 (" + (dir / "no-such-device").string() + ") - Not found or in use");
}
