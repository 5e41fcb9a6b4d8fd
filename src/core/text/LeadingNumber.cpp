#include "text/LeadingNumber.h"

#include <charconv>
#include <limits>

namespace velquist {

namespace {

std::string_view skipBlanks(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() &&
           (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    return s.substr(i);
}

} // namespace

double LeadingNumber::ToDouble(std::string_view text)
{
    std::string_view s = skipBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
        // A second sign means no number, so "--5" and "+-5" give 0.
        if (!s.empty() && (s.front() == '+' || s.front() == '-'))
            return 0; // "--5" is no number
    }
    double v = 0;
    // from_chars stops at the first character that cannot continue the number, so "3.5kg" gives
    // 3.5; ptr is unused because trailing text is ignored.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The sign of the exponent decides the result: "1e-999" gives 0, "1e999" gives infinity, and
    // "-1e999" becomes minus infinity after the negation below.
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves v untouched then; the C conversion gives +-HUGE_VAL or 0.
        std::size_t e = s.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        // With no digits, as in "" or "abc", the result is 0.
        return 0;
    }
    (void)ptr;
    return negative ? -v : v;
}

std::int32_t LeadingNumber::ToInt(std::string_view text)
{
    std::string_view s = skipBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        // Stopping just past INT32_MAX + 1 keeps the 64-bit sum from overflowing on long digit
        // runs, while still letting "-2147483648" reach the minimum exactly; "99999999999" stops
        // early and clamps to the maximum.
        if (v > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            break;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

} // namespace velquist
