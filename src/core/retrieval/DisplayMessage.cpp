/*
 * Encodes and decodes the display messages. Keys and KeyRequest cover the keypad. ParseDisplay
 * checks a DR or KP reply's counts and splits its text into fixed-width lines. FormatDisplay
 * builds the same "<n> <ww> <text>" form from lines.
 */
#include "retrieval/DisplayMessage.h"

#include "text/Format.h"

#include <algorithm>

namespace velquist {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

const std::vector<std::string>& DisplayMessage::Keys()
{
    // The list is built once, on the first call, and every caller shares it by reference.
    static const std::vector<std::string> keys = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                                  "8", "9", "EN", "CL", "F1", "F2", "F3", "F4"};
    return keys;
}

bool DisplayMessage::IsKey(std::string_view key)
{
    const auto& keys = Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string DisplayMessage::KeyRequest(std::string_view key) { return "KP " + std::string(key); }

std::optional<std::vector<std::string>> DisplayMessage::ParseDisplay(std::string_view reply, std::string_view request)
{
    // "<request> <n> <ww> ": the request, then six characters of counts before the text.
    constexpr std::size_t kCounts = 6;
    // The minimum length ensures the six header characters and at least one text character follow
    // the request, so the indexes below are in range.
    if (request.empty() || !reply.starts_with(request) || reply.size() < request.size() + 1 + kCounts)
        return std::nullopt;
    const std::string_view rest = reply.substr(request.size());
    // Requiring a space right after the request keeps a reply that merely begins with it, such as
    // "DRX" for "DR", from passing.
    if (rest[0] != ' ' || !IsDigit(rest[1]) || rest[2] != ' ' || !IsDigit(rest[3]) || !IsDigit(rest[4]) ||
        rest[5] != ' ')
        return std::nullopt;
    const int lines = rest[1] - '0';
    const int width = (rest[3] - '0') * 10 + (rest[4] - '0');
    if (lines < 1 || lines > kMaxLines || width < 1 || width > kMaxWidth)
        return std::nullopt;
    const std::string_view text = rest.substr(kCounts);
    // "DR 2 05 HELLOWORLD" gives 2 lines of width 5 and 10 text characters, which split into
    // "HELLO" and "WORLD".
    if (text.size() != std::size_t(lines * width))
        return std::nullopt;
    // The unsigned cast lets bytes 0x80 and above through; only 0x00..0x1F are refused.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return std::nullopt;
    std::vector<std::string> out;
    for (int i = 0; i < lines; ++i)
        out.emplace_back(text.substr(std::size_t(i * width), std::size_t(width)));
    return out;
}

std::string DisplayMessage::FormatDisplay(const std::vector<std::string>& lines, int width)
{
    // FormatDisplay({"HI", "WORLDS"}, 5) gives "2 05 HI   WORLD".
    std::string out = Format("%d %02d ", int(lines.size()), width);
    for (const std::string& line : lines) {
        std::string cell = line.substr(0, std::size_t(width));
        cell.resize(std::size_t(width), ' ');
        out += cell;
    }
    return out;
}

} // namespace velquist
