#include "reports/ReportSelection.h"

namespace velquist {

namespace {

// Reports 0..3 sit in pairs of batch detail and transaction report, four codes apart; each
// write code follows its read code.
constexpr std::uint16_t readCode(int index) { return std::uint16_t(0x0408 + (index / 2) * 4 + (index % 2) * 2); }

} // namespace

const std::array<ReportSelection::Report, ReportSelection::kCount>& ReportSelection::Reports()
{
    static const std::array<Report, kCount> reports = {{
        {"User Configured Report 1 - Batch Detail", readCode(0), readCode(0) + 1},
        {"User Configured Report 1-Transaction Report", readCode(1), readCode(1) + 1},
        {"User Configured Report 2 - Batch Detail", readCode(2), readCode(2) + 1},
        {"User Configured Report 2 - Transaction Report", readCode(3), readCode(3) + 1},
        {"Prove Report", 0x041B, 0x041C},
    }};
    return reports;
}

} // namespace velquist
