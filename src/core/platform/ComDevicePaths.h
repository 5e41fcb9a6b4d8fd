#pragma once

#include "platform/ProfileFile.h"

#include <string>

namespace velquist {

// Which device a COM number stands for. The settings file maps it in section "Ports", key
// "COM<n>" (for example COM1=/dev/ttyUSB0); without a key COM n is /dev/ttyS<n-1>. A program
// may override a number for the rest of the process (the command line's --port), which wins
// over the settings file.
class ComDevicePaths {
public:
    static std::string PathFor(int comNumber, const ProfileFile& settings);
    static void SetOverride(int comNumber, std::string devicePath);
    static void ClearOverrides();
};

} // namespace velquist
