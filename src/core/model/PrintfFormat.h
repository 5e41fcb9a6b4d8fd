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
    // Accepts literal text (with "%%") around exactly one conversion of the form
    // %[flags][width|*][.precision|.*][h|l]conversion with conversion one of d i u x X f F e E g G,
    // a width or precision written as digits being at most 255.
    static std::optional<PrintfFormat> Parse(std::string_view pattern);

    bool IsFloatConversion() const { return m_float; }
    int StarCount() const { return m_stars; }

    // Formats a number; `width` and `precision` fill the stars in order (a single star takes
    // `width`). An integer conversion gets the number as an int.
    std::string Format(int width, int precision, double number) const;

private:
    std::string m_pattern;
    int m_stars = 0;
    bool m_float = false;
    bool m_long = false;
};

} // namespace velquist
