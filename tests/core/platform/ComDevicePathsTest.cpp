#include "platform/ComDevicePaths.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(ComDevicePaths, SettingsThenDefaultAndOverridesWin)
{
    test::TempDir dir;
    ProfileFile settings(dir / "VQ3X.INI");
    settings.WriteString("Ports", "COM1", "/dev/ttyUSB0");
    settings.WriteString("ports", "com12", "/dev/serial/by-id/tarnvale");

    EXPECT_EQ(ComDevicePaths::PathFor(1, settings), "/dev/ttyUSB0");
    EXPECT_EQ(ComDevicePaths::PathFor(12, settings), "/dev/serial/by-id/tarnvale");
    EXPECT_EQ(ComDevicePaths::PathFor(2, settings), "/dev/ttyS1");
    EXPECT_EQ(ComDevicePaths::PathFor(10, settings), "/dev/ttyS9");

    ComDevicePaths::SetOverride(1, "/dev/pts/7");
    EXPECT_EQ(ComDevicePaths::PathFor(1, settings), "/dev/pts/7");
    EXPECT_EQ(ComDevicePaths::PathFor(2, settings), "/dev/ttyS1");
    ComDevicePaths::ClearOverrides();
    EXPECT_EQ(ComDevicePaths::PathFor(1, settings), "/dev/ttyUSB0");
}
