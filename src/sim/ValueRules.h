#pragma once

#include "Definition.h"

#include <optional>
#include <string>
#include <string_view>

namespace velquist::sim {

// How the controller takes a programmed value: it checks it against the code's limits and
// keeps numbers in their display form (the code's format, width and precision), so that a
// read after a write gives the value back as the program shows it.
class ValueRules {
public:
    // The value as stored, or none when it is out of range: a number outside minimum..maximum
    // (an option value counts by its leading number), a text longer than the maximum, an
    // invalid time of day.
    static std::optional<std::string> Accept(const Definition& d, std::string_view value);

    // The display form of a number: "%0*.*f" with width and precision for floats, "%0*.*d"
    // with the width twice for integers.
    static std::string FormatFloat(const Definition& d, double value);
    static std::string FormatInteger(const Definition& d, long value);

    // "HH:MMT", T = A, P or M (upper or lower case); the letter comes back upper case.
    static std::optional<std::string> TimeOfDay(std::string_view value);
    static bool IsTimeOfDay(const Definition& d) { return d.IsText() && d.group == 12 && d.code == 732; }
};

} // namespace velquist::sim
