/*
 * Parses and formats the serial line-settings text, in either a comma form with its fields in
 * fixed order or a keyword form of name=value tokens. Both forms feed the same field parsers, and
 * each parser writes its field into a Dcb copy only when the field is valid. Parse commits the
 * copy only when the whole text parsed, so one bad field leaves the caller's settings untouched.
 */
#include "comm/ModeString.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace velquist {

namespace {

// The position of a letter here is the Dcb parity number: N 0, O 1, E 2, M 3, S 4.
constexpr const char* kParityLetters = "NOEMS";
// Far above any serial line and far below overflow.
constexpr std::uint32_t kMaxBaud = 10'000'000;

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s)
{
    std::string out;
    for (char c : s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool ParseBaud(std::string_view s, Dcb& dcb)
{
    if (s.empty())
        return false;
    std::uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
        // Checked after each digit, so v is at most 10,000,000 before it is multiplied, and the
        // largest result, 100,000,009, cannot overflow 32 bits.
        if (v > kMaxBaud)
            return false;
    }
    if (v == 0)
        return false;
    dcb.BaudRate = v;
    return true;
}

bool ParseParity(std::string_view s, Dcb& dcb)
{
    if (s.size() != 1)
        return false;
    // Lower-case letters are accepted: "e" becomes 'E', which gives parity 2.
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    for (std::uint8_t i = 0; i < 5; ++i) {
        if (kParityLetters[i] == c) {
            dcb.Parity = i;
            return true;
        }
    }
    return false;
}

bool ParseDataBits(std::string_view s, Dcb& dcb)
{
    if (s != "7" && s != "8")
        return false;
    dcb.ByteSize = static_cast<std::uint8_t>(s[0] - '0');
    return true;
}

bool ParseStopBits(std::string_view s, Dcb& dcb)
{
    if (s == "1")
        dcb.StopBits = Dcb::OneStopBit;
    else if (s == "1.5")
        dcb.StopBits = Dcb::One5StopBits;
    else if (s == "2")
        dcb.StopBits = Dcb::TwoStopBits;
    else
        return false;
    return true;
}

std::vector<std::string_view> Split(std::string_view s, char sep)
{
    std::vector<std::string_view> parts;
    for (;;) {
        auto pos = s.find(sep);
        // Empty fields are kept, so "9600,,8" gives three fields, and its empty parity field then
        // fails.
        parts.push_back(Trim(s.substr(0, pos)));
        if (pos == std::string_view::npos)
            return parts;
        s.remove_prefix(pos + 1);
    }
}

bool ParseCommaForm(std::string_view text, Dcb& dcb)
{
    auto fields = Split(text, ',');
    // Fewer than four fields is fine: "9600,E" sets the baud rate and parity and leaves the data
    // and stop bits as they were.
    if (fields.size() > 4)
        return false;
    bool (*const parsers[])(std::string_view, Dcb&) = {ParseBaud, ParseParity, ParseDataBits, ParseStopBits};
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!parsers[i](fields[i], dcb))
            return false;
    return true;
}

bool ParseKeywordForm(std::string_view text, Dcb& dcb)
{
    bool any = false;
    while (!(text = Trim(text)).empty()) {
        // Tokens are split on blanks only, so "baud = 9600" fails because its first token, "baud",
        // has no '='.
        auto end = text.find_first_of(" \t");
        std::string_view token = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        auto eq = token.find('=');
        if (eq == std::string_view::npos)
            return false;
        // Keys are case-insensitive; values keep their case, which only the parity parser ignores.
        const std::string key = Lower(token.substr(0, eq));
        std::string_view value = token.substr(eq + 1);
        bool ok = key == "baud"     ? ParseBaud(value, dcb)
                  : key == "parity" ? ParseParity(value, dcb)
                  : key == "data"   ? ParseDataBits(value, dcb)
                  : key == "stop"   ? ParseStopBits(value, dcb)
                                    : false;
        if (!ok)
            return false;
        any = true;
    }
    return any;
}

} // namespace

bool ModeString::Parse(std::string_view text, Dcb& dcb)
{
    text = Trim(text);
    if (text.empty())
        return false;
    Dcb parsed = dcb;
    // Any '=' anywhere in the text selects the keyword form.
    bool ok =
        (text.find('=') != std::string_view::npos) ? ParseKeywordForm(text, parsed) : ParseCommaForm(text, parsed);
    if (ok)
        dcb = parsed;
    return ok;
}

std::string ModeString::Format(const Dcb& dcb)
{
    char text[48];
    // A parity outside 0..4 prints as N; for example, baud 38400, parity 0, 8 data bits and one
    // stop bit give "38400,N,8,1".
    std::snprintf(text, sizeof text, "%u,%c,%u,%d", static_cast<unsigned>(dcb.BaudRate),
                  dcb.Parity <= 4 ? kParityLetters[dcb.Parity] : 'N', static_cast<unsigned>(dcb.ByteSize),
                  dcb.StopBits == Dcb::OneStopBit ? 1 : 2);
    return text;
}

} // namespace velquist
