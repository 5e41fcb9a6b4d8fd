#pragma once

#include <string>

namespace velquist {

// The texts of the program-code commands: a directory's device code ("SY", "M1", "07") and a
// code number 0..999, with the value or level to set.
class CommandText {
public:
    // "PV %s %03d"
    static std::string ReadValue(const std::string& directoryCode, int code);
    // "PC %s %03d %s"
    static std::string ProgramValue(const std::string& directoryCode, int code, const std::string& value);
    // "XV %s %03d": the read command with X for its first letter.
    static std::string ReadLevel(const std::string& directoryCode, int code);
    // "XC %s %03d %d" with the level as shown, 1..5.
    static std::string SetLevel(const std::string& directoryCode, int code, int shownLevel);
};

} // namespace velquist
