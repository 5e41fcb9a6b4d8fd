#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velquist {

// A printf-style pattern that comes from a definition file or the controller. It is checked
// before use and run only with arguments of the types its one conversion takes, so a
// malformed or hostile pattern can never read or write past its arguments.
class PrintfFormat {
public:
    // Which conversions a caller can feed. Numbers: a definition's value. Any: a report entry,
    // whose format may also print a text (%s), a character (%c), an octal number (%o) or a
    // long double (%Lf); texts and characters take no size modifier and no star.
    enum class Conversions { Numbers, Any };

    // Accepts literal text (with "%%") around exactly one conversion of the form
    // %[flags][width|*][.precision|.*][h|l]conversion with conversion one of d i u x X f F e E g G,
    // a width or precision written as digits being at most 255.
    static std::optional<PrintfFormat> Parse(std::string_view pattern, Conversions accepted = Conversions::Numbers);

    bool IsFloatConversion() const { return m_kind == Kind::Float; }
    bool IsTextConversion() const { return m_kind == Kind::Text; }
    int StarCount() const { return m_stars; }

    // Formats a number; `width` and `precision` fill the stars in order (a single star takes
    // `width`). An integer conversion gets the number as an int.
    // A character conversion gets the number as an int.
    std::string Format(int width, int precision, double number) const;
    // Formats a text through a %s conversion; empty for a pattern of any other conversion.
    std::string FormatText(const std::string& text) const;

private:
    enum class Kind { Integer, Float, Text, Character };

    std::string m_pattern;
    int m_stars = 0;
    Kind m_kind = Kind::Integer;
    bool m_long = false;
    bool m_longDouble = false;
};

} // namespace velquist
