/*
 * Converts between card keys and their facility code, card number and extended code. Build formats
 * the nine digits, Decode and CardNumber read the hexadecimal parts back through hexValue, and
 * ExtendedCode derives the parity digit for both directions.
 */
#include "database/HidKey.h"

#include "text/Format.h"

#include <bit>

namespace velquist {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of a run of hexadecimal digits; nothing when one is not a digit, the run is
// empty or the value passes `limit`.
std::optional<unsigned long> hexValue(std::string_view digits, unsigned long limit)
{
    if (digits.empty())
        return std::nullopt;
    unsigned long value = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        // Refuses before multiplying whenever value * 16 + d would pass limit. With limit 0xFF,
        // "100" stops at its last digit because 16 > (255 - 0) / 16.
        if (d < 0 || value > (limit - unsigned(d)) / 16)
            return std::nullopt;
        value = value * 16 + unsigned(d);
    }
    return value;
}

} // namespace

int HidKey::ExtendedCode(int facility, int card)
{
    const unsigned bits = (unsigned(facility) & 0xFFu) | ((unsigned(card) >> 12 & 0xFu) << 8);
    // Facility 0x07 and card 0x1000 give bits 0x107, which hold four ones, so the code is 2 and
    // Build(7, 0x1000) is "002071000".
    return 2 + std::popcount(bits) % 2;
}

std::string HidKey::Build(int facility, int card)
{
    return Format("%03.3X%02.2X%04.4X", unsigned(ExtendedCode(facility, card)), unsigned(facility) & 0xFFu,
                  unsigned(card) & 0xFFFFu);
}

HidKey HidKey::Decode(std::string_view key)
{
    HidKey hid;
    if (key.size() > 3)
        hid.facility = int(hexValue(key.substr(3, 2), 0xFF).value_or(0));
    if (key.size() > 5)
        hid.card = int(hexValue(key.substr(5), 0x7FFFFFFF).value_or(0));
    hid.extended = ExtendedCode(hid.facility, hid.card);
    return hid;
}

std::optional<unsigned long> HidKey::CardNumber(std::string_view key)
{
    if (key.size() <= 5)
        return std::nullopt;
    return hexValue(key.substr(5), 0xFFFFFFFFul);
}

} // namespace velquist
