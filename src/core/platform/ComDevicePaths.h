#pragma once

#include "platform/ProfileFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velquist {

// Which device a COM number stands for. The settings file maps it in section "Ports", key
// "COM<n>" (for example COM1=/dev/ttyUSB0); without a key COM n is /dev/ttyS<n-1>. A program
// may override a number for the rest of the process (the command line's --port), which wins
// over the settings file. It also lists the serial devices present, so that a person can pick
// one, and names USB adapters by their entries in /dev/serial/by-id.
class ComDevicePaths {
public:
    // A serial device that is present, with the adapter's name for a USB adapter (its
    // /dev/serial/by-id entry made readable), else empty.
    struct Device {
        std::string path;
        std::string adapter;
    };

    static std::string PathFor(int comNumber, const ProfileFile& settings);
    static void SetOverride(int comNumber, std::string devicePath);
    static void ClearOverrides();
    // Maps a COM number to a device in the settings file; an empty path gives the number
    // back its default device.
    static bool Store(int comNumber, const std::string& devicePath, const ProfileFile& settings);

    // The serial devices under `devFolder`: USB adapters first (ttyUSB, ttyACM and whatever
    // serial/by-id names), then the other serial ports (ttyS, ttyAMA, rfcomm), each group in
    // number order.
    static std::vector<Device> Available(const std::filesystem::path& devFolder = "/dev");
    // The adapter's name of a device path: a serial/by-id path names itself; another path is
    // looked up among `available`. Empty when it is not a known USB adapter.
    static std::string AdapterOf(const std::string& devicePath, const std::vector<Device>& available);
    // "usb-FTDI_FT232R_USB_UART_A600ABCD-if00-port0" -> "FTDI FT232R USB UART A600ABCD".
    static std::string AdapterName(const std::string& byIdName);
    // The name of the group that owns a device file (the group a user must belong to), or
    // empty when it cannot be told.
    static std::string OwnerGroup(const std::string& devicePath);
};

} // namespace velquist
