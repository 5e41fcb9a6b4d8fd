/*
 * Checks how a COM port number becomes a device path: an override set by SetOverride wins, then a
 * [Ports] entry in the settings file, then a /dev/ttyS default. It also checks that Store writes
 * and clears those entries. It checks that Available lists the serial nodes in a device folder,
 * with adapter names taken from serial/by-id links, and that AdapterName turns a by-id link name
 * into a readable name. Finally it checks that OwnerGroup names a file's group. Overrides live in
 * static state, so a test that sets one clears it before it ends.
 */
#include "platform/ComDevicePaths.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>

#include <fstream>
#include <utility>
#include <vector>

using namespace velquist;

TEST(ComDevicePaths, SettingsThenDefaultAndOverridesWin)
{
    test::TempDir dir;
    ProfileFile settings(dir / "VQ3X.INI");
    settings.WriteString("Ports", "COM1", "/dev/ttyUSB0");
    // Section and key match without regard to case, so this lower-case entry is found by
    // PathFor(12).
    settings.WriteString("ports", "com12", "/dev/serial/by-id/tarnvale");

    EXPECT_EQ(ComDevicePaths::PathFor(1, settings), "/dev/ttyUSB0");
    EXPECT_EQ(ComDevicePaths::PathFor(12, settings), "/dev/serial/by-id/tarnvale");
    // Without an entry, the default is /dev/ttyS with the port number minus one: COM2 gives ttyS1
    // and COM10 gives ttyS9.
    EXPECT_EQ(ComDevicePaths::PathFor(2, settings), "/dev/ttyS1");
    EXPECT_EQ(ComDevicePaths::PathFor(10, settings), "/dev/ttyS9");

    // The override applies to port 1 only; port 2 keeps its default.
    ComDevicePaths::SetOverride(1, "/dev/pts/7");
    EXPECT_EQ(ComDevicePaths::PathFor(1, settings), "/dev/pts/7");
    EXPECT_EQ(ComDevicePaths::PathFor(2, settings), "/dev/ttyS1");
    // ClearOverrides drops every override, so COM1 falls back to its settings entry; a leftover
    // override would reach later tests in the same process.
    ComDevicePaths::ClearOverrides();
    EXPECT_EQ(ComDevicePaths::PathFor(1, settings), "/dev/ttyUSB0");
}

TEST(ComDevicePaths, StoredPathIsUsedAndEmptyGivesTheDefaultBack)
{
    test::TempDir dir;
    ProfileFile settings(dir / "VQ3X.INI");
    ASSERT_TRUE(ComDevicePaths::Store(3, "/dev/ttyACM0", settings));
    EXPECT_EQ(settings.GetString("Ports", "COM3", ""), "/dev/ttyACM0");
    EXPECT_EQ(ComDevicePaths::PathFor(3, settings), "/dev/ttyACM0");
    // Storing an empty path leaves no usable entry, so the default comes back: COM3 gives ttyS2.
    ASSERT_TRUE(ComDevicePaths::Store(3, "", settings));
    EXPECT_EQ(ComDevicePaths::PathFor(3, settings), "/dev/ttyS2");
}

namespace {

// Creates p holding one zero byte, which is enough for the folder scan to list it by name.
void Touch(const std::filesystem::path& p) { std::ofstream(p).put('\0'); }

} // namespace

TEST(ComDevicePaths, AvailableListsAdaptersFirstWithTheirNames)
{
    test::TempDir dev;
    // tty0, ttyprintk and null are dropped from the expected list below, so these names are not
    // taken as serial ports.
    for (const char* name : {"ttyS10", "ttyS2", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty0", "ttyprintk", "null"})
        Touch(dev / name);
    std::filesystem::create_directories(dev / "serial" / "by-id");
    // The links are relative, as under /dev/serial/by-id, so they must be resolved against the
    // link's folder to match ttyUSB1 and ttyACM0.
    std::filesystem::create_symlink("../../ttyUSB1",
                                    dev / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A600ABCD-if00-port0");
    std::filesystem::create_symlink("../../ttyACM0", dev / "serial" / "by-id" / "usb-Arduino_Uno_7523-if00");

    const auto devices = ComDevicePaths::Available(dev.path());
    std::vector<std::string> names, adapters;
    for (const auto& d : devices) {
        names.push_back(std::filesystem::path(d.path).filename().string());
        adapters.push_back(d.adapter);
    }
    // ACM devices come first, then USB devices, then ttyS ports. Within a kind, numbers sort by
    // value, so ttyS2 comes before ttyS10 although "ttyS10" is smaller as text.
    EXPECT_EQ(names, (std::vector<std::string>{"ttyACM0", "ttyUSB0", "ttyUSB1", "ttyS2", "ttyS10"}));
    // Adapters line up with the names above; ttyUSB0 has no by-id link, so its adapter is empty.
    EXPECT_EQ(adapters, (std::vector<std::string>{"Arduino Uno 7523", "", "FTDI FT232R USB UART A600ABCD", "", ""}));

    // A path chosen by its by-id name, or by its kernel name, finds its adapter.
    const std::string byId = (dev / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A600ABCD-if00-port0").string();
    EXPECT_EQ(ComDevicePaths::AdapterOf(byId, devices), "FTDI FT232R USB UART A600ABCD");
    // AdapterOf matches either the by-id link path or the path of the kernel node it points to.
    EXPECT_EQ(ComDevicePaths::AdapterOf((dev / "ttyUSB1").string(), devices), "FTDI FT232R USB UART A600ABCD");
    EXPECT_EQ(ComDevicePaths::AdapterOf((dev / "ttyS2").string(), devices), "");
    EXPECT_EQ(ComDevicePaths::AdapterOf("/dev/no-such-thing", devices), "");
}

TEST(ComDevicePaths, NoDeviceFolderListsNothing)
{
    test::TempDir dir;
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ComDevicePaths::Available(dir / "missing").empty());
}

TEST(ComDevicePaths, AdapterNames)
{
    // Each by-id name loses its bus prefix and its trailing -ifNN and -portN parts, and
    // underscores become spaces; hyphens inside the name stay, and a name with none of these
    // passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"usb-FTDI_FT232R_USB_UART_A600ABCD-if00-port0", "FTDI FT232R USB UART A600ABCD"},
        {"usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0",
         "Prolific Technology Inc. USB-Serial Controller"},
        {"usb-1a86_USB2.0-Serial-if00-port0", "1a86 USB2.0-Serial"},
        {"pci-Intel_UART", "Intel UART"},
        {"plain", "plain"},
    };
    for (const auto& [byId, name] : cases)
        EXPECT_EQ(ComDevicePaths::AdapterName(byId), name) << byId;
}

TEST(ComDevicePaths, OwnerGroupOfAFile)
{
    test::TempDir dir;
    Touch(dir / "ttyUSB0");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "ttyUSB0").c_str(), &st), 0);
    // The expected name is looked up from the file's gid the same way, so the test holds whichever
    // group new files in the temporary folder get.
    const group* g = ::getgrgid(st.st_gid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(ComDevicePaths::OwnerGroup((dir / "ttyUSB0").string()), g->gr_name);
    // A missing file gives an empty group name.
    EXPECT_EQ(ComDevicePaths::OwnerGroup((dir / "missing").string()), "");
}
