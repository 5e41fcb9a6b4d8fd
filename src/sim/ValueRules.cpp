/*
 * Checks a programmed value against its definition and rewrites it into the form that is stored.
 * Accept picks the path by the definition's kind. Text is checked by length, and one code is also
 * checked as a time of day. Floats and integers are read by their leading number, compared with
 * the limits in single precision, then zero-padded to the definition's width and precision.
 */
#include "ValueRules.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace velquist::sim {

namespace {

std::optional<double> LeadingFloat(std::string text)
{
    // A decimal comma is taken as a point, as the program does.
    const std::size_t comma = text.rfind(',');
    // Only the last comma is replaced: "1,5" becomes "1.5", and any earlier comma stays and ends
    // the number there.
    if (comma != std::string::npos)
        text[comma] = '.';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // No number at all ("abc") or a value beyond double range gives none; text after the number is
    // ignored, so "2 Option" reads as 2.
    if (end == text.c_str() || errno == ERANGE)
        return std::nullopt;
    return v;
}

std::optional<long> LeadingInteger(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE)
        return std::nullopt;
    return v;
}

// The limits are single-precision numbers: compare as the controller does.
bool InRange(const Definition& d, double v)
{
    // Narrowing to float first means a value that rounds onto a limit counts as inside it.
    const float f = float(v);
    return f >= d.minimum && f <= d.maximum;
}

} // namespace

std::optional<std::string> ValueRules::Accept(const Definition& d, std::string_view value)
{
    const std::string text(value);
    if (d.IsText()) {
        // For text the maximum is the longest length allowed: with maximum 8, "ABCDEFGHI" is
        // refused.
        if (text.size() > std::size_t(d.maximum))
            return std::nullopt;
        return IsTimeOfDay(d) ? TimeOfDay(text) : text;
    }
    if (d.IsFloat()) {
        auto v = LeadingFloat(text);
        if (!v || !InRange(d, *v))
            return std::nullopt;
        return FormatFloat(d, *v);
    }
    auto v = LeadingInteger(text);
    if (!v || !InRange(d, double(*v)))
        return std::nullopt;
    return FormatInteger(d, *v);
}

std::string ValueRules::FormatFloat(const Definition& d, double value)
{
    char text[96];
    std::snprintf(text, sizeof text, "%0*.*f", int(d.width), int(d.precision), value);
    return text;
}

std::string ValueRules::FormatInteger(const Definition& d, long value)
{
    char text[48];
    // The precision pads with zeros to the width, as "%0*.*d" does.
    std::snprintf(text, sizeof text, "%*.*ld", int(d.width), int(d.width), value);
    return text;
}

std::optional<std::string> ValueRules::TimeOfDay(std::string_view value)
{
    std::string t(value);
    // The letter is looked for from the sixth character on; "HH:MM" comes before it.
    const std::size_t letter = t.size() > 5 ? t.find_first_of("AaPpMm", 5) : std::string::npos;
    if (letter == std::string::npos || t[2] != ':')
        return std::nullopt;
    t[letter] = char(std::toupper(static_cast<unsigned char>(t[letter])));
    auto hours = LeadingInteger(t.substr(0, 2));
    auto minutes = LeadingInteger(t.substr(3, 2));
    if (!hours || !minutes || *minutes < 0 || *minutes > 59 || *hours < 0)
        return std::nullopt;
    // 'M' allows hours 0..23 and A or P allow 0..12, so "24:00M" and "13:00P" fail while "12:59P"
    // passes.
    const long hourLimit = t[letter] == 'M' ? 24 : 13;
    if (*hours >= hourLimit)
        return std::nullopt;
    return t;
}

} // namespace velquist::sim
