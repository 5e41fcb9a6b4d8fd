#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velquist {

// The controller's five user-configurable reports, as "Select Report" offers them: the
// button text and the request codes that read and write each one.
class ReportSelection {
public:
    static constexpr int kCount = 5;

    struct Report {
        std::string_view text;
        std::uint16_t readCode;
        std::uint16_t writeCode;
    };
    static const std::array<Report, kCount>& Reports();
    static constexpr const char* kTitle = "Select Report";

    static bool Valid(int index) { return index >= 0 && index < kCount; }
};

} // namespace velquist
