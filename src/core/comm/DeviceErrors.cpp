/*
 * Turns a device error number into its text. Rejection numbers below 90 and from 90 up are looked
 * up in two tables, and binary status words from 8000 hex and from C000 hex in two more, each
 * indexed by the number minus its range's start. A number its table has no row for gets a fallback
 * text that still shows the number.
 */
#include "comm/DeviceErrors.h"

#include <array>
#include <cstdio>

namespace velquist {

namespace {

// Row n is rejection number n; numbers 41..89 fall between this table and the next and get the
// fallback text.
constexpr std::array kNoXX{
    "Invalid Command",
    "In Program Mode",
    "Tarnvale III Released",
    "Value out of Range",
    "Flow Active",
    "No Transaction Ever Done",
    "Operation Not Allowed",
    "Wrong Control Mode",
    "Transaction In Progress",
    "Alarm Condition",
    "Storage Full",
    "Operation Out of Sequence",
    "Power Failed During Transaction",
    "Comm Authorized",
    "Program Code Not Used",
    "Keypad/Display in Use",
    "Ticket Not In Printer",
    "No Keypad Data Pending",
    "No Transaction In Progress",
    "Option Not Installed",
    "Start after Stop Delay",
    "Permissive Delay Active",
    "Print Request Pending",
    "No Meter Enabled",
    "Must be in Program Mode",
    "Ticket Alarm During Transaction",
    "Volume Type Not Selected",
    "Exactly 1 Recipe Must be Enabled",
    "Batch Limit Reached",
    "Checking Entries",
    "Product/Recipe/Additive Not Assigned",
    "Invalid for Current Configuration",
    "No Key Ever Pressed",
    "Maximum active arms exceeded",
    "Transaction Not Standby",
    "Swing Arm out of Position",
    "Card-In Required",
    "Data Not Available",
    "Multiple Additives Enabled On Meter",
    "No Current Batch On This Arm",
    "LAST_NOXX",
};
// Each table's row count is pinned, so a row added or dropped by mistake stops the build instead
// of shifting every later text by one number.
static_assert(kNoXX.size() == 41);

// Indexed by the number minus 90: 90 is row 0, 100 is row 10; 101 up to 7FFF hex fall back.
constexpr std::array kNo9X{
    "Minicomputer Protocol Required",
    "Buffer Allocation Failure",
    "Keypad Locked",
    "Data Recall Failure",
    "Not in Program Mode",
    "Security Access Not Available",
    "Data Request Queued - Retry Later",
    "Busy - Archiving in Progress",
    "Undefined Error",
    "Tarnvale III Internal Error",
    "LAST_NO9X",
};
static_assert(kNo9X.size() == 11);

// Indexed by the status word minus 8000 hex: 8002 hex gives row 2, and 8030 through BFFF hex fall
// back.
constexpr std::array kCritical{
    "Empty Configuration",
    "Block Not Found",
    "Bad Message Format",
    "Block Out of Sequence",
    "Invalid Flash Data",
    "Data too large for Target Buffer",
    "Bad CRC",
    "No Configuration Available",
    "Download Already in Progress",
    "Bad Database Identifier",
    "In Program Mode",
    "Tarnvale III Released",
    "Value Out of Range",
    "Flow Active",
    "No Transaction Ever Done",
    "Operation Not Allowed",
    "Wrong Control Mode",
    "Transaction in Progress",
    "Alarm Active",
    "Storage Full",
    "Operation Out of Sequence",
    "Power Failed During Transaction",
    "Tarnvale III Authorized",
    "Program Code Not Used",
    "Display/Keypad in Remote Control",
    "No Keypad data pending",
    "No Transaction in Progress",
    "Option Not Installed",
    "Start after Stop Delay",
    "Permissive Delay Active",
    "Print Request Pending",
    "No Meter Enabled",
    "Must be in Program Mode",
    "Ticket Alarm During Transaction",
    "Volume Type Not Selected",
    "Exactly 1 Recipe Must be Enabled",
    "Batch Limit Reached",
    "Checking Entries",
    "Product/Recipe/Additive Not Assigned",
    "Minicomputer Protocol Required",
    "Buffer Allocation Error",
    "Keypad Locked",
    "Data Recall Failed",
    "Internal Error",
    "Transmit Reply",
    "Unknown Error",
    "Unused Batch",
    "LAST COMMSERV CRITICAL",
};
static_assert(kCritical.size() == 0x30);

constexpr std::array kFatal{
    "Internal Flash Error", "Flash Has Overrun", "Internal Buffer Error", "Buffer Allocation Error",
    "Buffer Overrun",       "Flash Erase Error", "Flash Write Error",     "LAST COMMSERV FATAL",
};
static_assert(kFatal.size() == 8);

template <std::size_t N>
const char* Row(const std::array<const char*, N>& table, std::uint32_t index)
{
    // The index is unsigned and each range in Text subtracts only its own base, so the upper bound
    // is the only check needed.
    return index < N ? table[index] : nullptr;
}

// A number the tables have no row for (a newer controller, or a damaged reply) is still
// shown, in the form the person would look it up by: "NOxx" numbers in decimal as the
// controller sends them, binary status words in hex.
std::string Fallback(std::uint32_t error)
{
    char text[48];
    // Example: C010 hex (past the eight fatal rows) gives "Unknown Error (C010 hex)"; 55 gives
    // "Unknown Error (NO55)".
    if (error >= 0x8000)
        std::snprintf(text, sizeof text, "Unknown Error (%04X hex)", static_cast<unsigned>(error));
    else
        std::snprintf(text, sizeof text, "Unknown Error (NO%02u)", static_cast<unsigned>(error));
    return text;
}

} // namespace

std::string DeviceErrors::Text(std::uint32_t error)
{
    const char* text;
    // The ranges are tested from the highest base down, so each number is looked up in exactly one
    // table.
    if (error >= 0xC000)
        text = Row(kFatal, error - 0xC000);
    else if (error >= 0x8000)
        text = Row(kCritical, error - 0x8000);
    else if (error >= 90)
        text = Row(kNo9X, error - 90);
    else
        text = Row(kNoXX, error);
    return text ? std::string(text) : Fallback(error);
}

} // namespace velquist
