#pragma once

#include <cstdint>
#include <string_view>

namespace velquist {

// The number at the start of a text, as the classic C conversions read it (leading blanks
// skipped, an optional sign, the longest valid prefix, 0 when there is none), but always with
// a point as the decimal separator whatever the process locale says.
class LeadingNumber {
public:
    static double ToDouble(std::string_view text);
    // Decimal integer; clamps to the 32-bit range as the controller's numbers do.
    static std::int32_t ToInt(std::string_view text);
};

} // namespace velquist
