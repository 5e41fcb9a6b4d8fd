#pragma once

#include "CliCommand.h"
#include "calculator/SampleData.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velquist::cli {

// calc --unit F|C --density kgm3|lbft3|api|rd --sample TEMP,DENSITY ... [--result-unit F|C]:
// the thermal expansion calculator without its window. Prints the conversion log, the
// calculation details and the result line; a sample or a sample set the calculator refuses
// gives its message and exit status 2.
class CmdCalc : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

    // "TEMP,DENSITY" as two numbers, or nothing when it is not that.
    static std::optional<std::pair<double, double>> ParseSample(const std::string& text);
    static DensityUnit UnitOf(const std::string& name);

private:
    std::string m_unit;
    std::string m_density;
    std::vector<std::string> m_samples;
    std::string m_resultUnit = "F";
};

} // namespace velquist::cli
