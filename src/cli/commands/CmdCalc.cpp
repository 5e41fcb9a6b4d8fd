#include "commands/CmdCalc.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "calculator/ThermCalcModel.h"

#include <cctype>
#include <charconv>
#include <iostream>

namespace velquist::cli {

namespace {

bool IsF(const std::string& unit) { return unit == "F" || unit == "f"; }

// A whole number text, blanks around allowed; nothing else.
std::optional<double> Number(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void Print(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        std::cout << line << '\n';
}

} // namespace

CLI::App* CmdCalc::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand(
        "calc", "Thermal expansion coefficient at 60 degrees F from 2 to 20 density samples (no controller needed)");
    sub->add_option("--unit", m_unit, "temperature unit of the samples: F or C")
        ->required()
        ->check(CLI::IsMember({"F", "C"}, CLI::ignore_case));
    sub->add_option("--density", m_density, "density unit of the samples: kgm3, lbft3, api or rd (relative density)")
        ->required()
        ->check(CLI::IsMember({"kgm3", "lbft3", "api", "rd"}, CLI::ignore_case));
    sub->add_option("--sample", m_samples,
                    "TEMP,DENSITY of one sample; repeat for each (negative temperatures as --sample=-5,861.4)")
        ->allow_extra_args(false);
    sub->add_option("--result-unit", m_resultUnit, "result in percent per degree F (default) or C")
        ->check(CLI::IsMember({"F", "C"}, CLI::ignore_case));
    return sub;
}

std::optional<std::pair<double, double>> CmdCalc::ParseSample(const std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const auto t = Number(std::string_view(text).substr(0, comma));
    const auto d = Number(std::string_view(text).substr(comma + 1));
    if (!t || !d)
        return std::nullopt;
    return std::make_pair(*t, *d);
}

DensityUnit CmdCalc::UnitOf(const std::string& name)
{
    std::string lower;
    for (char c : name)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "lbft3")
        return DensityUnit::LbFt3;
    if (lower == "api")
        return DensityUnit::Api;
    if (lower == "rd")
        return DensityUnit::RelD;
    return DensityUnit::KgM3;
}

int CmdCalc::Run(CliSession& session)
{
    std::vector<std::pair<double, double>> samples;
    for (const std::string& text : m_samples) {
        const auto sample = ParseSample(text);
        if (!sample) {
            session.Error("--sample takes TEMP,DENSITY (two numbers), not \"" + text + "\"");
            return ExitCode::Usage;
        }
        samples.push_back(*sample);
    }
    ThermCalcModel model(session.Ui());
    if (!IsF(m_resultUnit))
        model.ToggleResultUnits();
    for (const auto& [temperature, density] : samples)
        if (!model.Add(temperature, density, IsF(m_unit), UnitOf(m_density)).added)
            return ExitCode::Failed;
    const bool done = model.Calculate();
    Print(model.ConversionLog());
    if (!model.Details().empty()) {
        std::cout << '\n';
        Print(model.Details());
    }
    if (done)
        std::cout << "\nResult: " << model.ResultText() << ' ' << model.UnitLabel() << '\n';
    std::cout.flush();
    return done ? ExitCode::Ok : ExitCode::Failed;
}

} // namespace velquist::cli
