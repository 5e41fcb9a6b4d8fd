#pragma once

#include "platform/ProfileFile.h"

#include <string>

// The keys of the settings file VQ3X.INI with their defaults, in one place, so that a reader
// and a writer of one value can never disagree on its name or its default.
namespace velquist::settings {

struct IntKey {
    const char* section;
    const char* key;
    int defaultValue;
};

struct TextKey {
    const char* section;
    const char* key;
    const char* defaultValue;
};

// A key formed per number ("COM%d", "File%d").
struct NumberedKey {
    const char* section;
    const char* prefix;
    const char* defaultValue;

    std::string Key(int n) const { return prefix + std::to_string(n); }
};

// Start-up: the window of the running instance.
inline constexpr TextKey kInstanceWindow{"Instance", "hWnd", "0"};
// Line settings per COM number ("38400,N,8,1") and the device behind a COM number.
inline constexpr NumberedKey kComSettings{"Comm", "COM", "38400,N,8,1"};
inline constexpr NumberedKey kComDevice{"Ports", "COM", ""};
inline constexpr TextKey kTraceFile{"Comm", "TraceFile", ""};

// The main window.
inline constexpr TextKey kWindowPos{"Settings", "WindowPos", ""};
inline constexpr IntKey kColorButtons{"General", "Color", 1};
inline constexpr IntKey kToolTips{"General", "ToolTips", 1};
inline constexpr TextKey kBarState{"General", "BarState", ""};
inline constexpr IntKey kRecentFileCount{"General", "MRUFileCount", 5};
inline constexpr NumberedKey kRecentFile{"Recent File List", "File", ""};

// General options.
inline constexpr IntKey kListShowLevels{"ParamView", "ShowSecLvl", 0};
inline constexpr IntKey kTreeShowUnused{"ParamView", "ShowUnused", 0};
inline constexpr IntKey kPrintShowLevels{"ParamPrint", "ShowSecLvl", 0};
inline constexpr IntKey kPrintSuppressBelowLevel{"ParamPrint", "SuppressBelowLvl", 0};
inline constexpr IntKey kPrintSuppressUnused{"ParamPrint", "SuppressUnused", 0};

// Terminal emulator: the lines typed last (History1 the newest) and the time stamp column.
inline constexpr NumberedKey kTerminalHistory{"Terminal", "History", ""};
inline constexpr IntKey kTerminalTimeStamps{"Terminal", "TimeStamps", 0};

// The transaction log file written last, for the spreadsheet template that reads it.
inline constexpr TextKey kLogFileName{"TranslogData", "LogFileName", ""};

inline int Get(const ProfileFile& file, const IntKey& key)
{
    return file.GetInt(key.section, key.key, key.defaultValue);
}
inline std::string Get(const ProfileFile& file, const TextKey& key)
{
    return file.GetString(key.section, key.key, key.defaultValue);
}
inline bool Set(const ProfileFile& file, const IntKey& key, int value)
{
    return file.WriteString(key.section, key.key, std::to_string(value));
}
inline bool Set(const ProfileFile& file, const TextKey& key, const std::string& value)
{
    return file.WriteString(key.section, key.key, value);
}
inline std::string Get(const ProfileFile& file, const NumberedKey& key, int n)
{
    return file.GetString(key.section, key.Key(n), key.defaultValue);
}
inline bool Set(const ProfileFile& file, const NumberedKey& key, int n, const std::string& value)
{
    return file.WriteString(key.section, key.Key(n), value);
}

} // namespace velquist::settings
