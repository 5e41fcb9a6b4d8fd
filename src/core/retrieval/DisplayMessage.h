#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// The messages a companion display program exchanges with a controller that has been put in
// remote or interactive display mode. They travel as text commands in Minicomputer frames
// (STX, two address digits, text, ETX, the XOR check byte, 7F, 00), one request and its
// reply at a time:
//   "DR"        display refresh  -> "DR <n> <ww> <text>"
//   "KP <key>"  key press        -> "KP <key> <n> <ww> <text>", the display after the key
//   "DX"        end of session   -> "DX"; the controller leaves display mode
// <n> is the number of display lines (one digit, 1..4), <ww> their width (two digits,
// 01..40) and <text> the n lines of exactly ww characters one after the other. A refused
// request gets "NO" and two digits. The remote display talks to address 00 (the unit that
// took the remote display request answers there), the interactive display to an arm's
// address.
class DisplayMessage {
public:
    static constexpr int kMaxLines = 4;
    static constexpr int kMaxWidth = 40;
    // The address the remote display (MASTER) talks to.
    static constexpr int kMasterAddress = 0;
    static constexpr const char* kRefresh = "DR";
    static constexpr const char* kEnd = "DX";

    // The keys of the keypad: "0".."9", "EN" (Enter), "CL" (Clear), "F1".."F4".
    static const std::vector<std::string>& Keys();
    static bool IsKey(std::string_view key);
    // "KP <key>"; the key must be one of Keys().
    static std::string KeyRequest(std::string_view key);

    // The display lines of the reply to `request` ("DR" or "KP <key>"); nothing when the reply
    // does not answer that request or does not have the shape above (wrong counts, a length
    // that does not match, control characters in the text).
    static std::optional<std::vector<std::string>> ParseDisplay(std::string_view reply, std::string_view request);
    // The part after the request: "<n> <ww> <text>", each line cut or padded to `width`.
    static std::string FormatDisplay(const std::vector<std::string>& lines, int width);
};

} // namespace velquist
