/*
 * Holds the calculator's samples in four parallel lists: the converted samples, the values as
 * entered, the list rows and the conversion log. Add, RemoveSelected and clearAll keep the lists
 * in step. Add validates and converts one sample. Calculate runs ExpansionFit once there are
 * samples on both sides of 60 degrees F. Every change to the samples drops the previous result,
 * which is alpha60 as a percentage per degree F or C.
 */
#include "calculator/ThermCalcModel.h"

#include "calculator/SampleConversion.h"
#include "text/Format.h"
#include "ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace velquist {

namespace {

constexpr const char* kTooMany = "There is too much sample data entered. Clear data and then try again.";
constexpr const char* kBothWrong = "The entered temperature and density are both out of range.";
constexpr const char* kTemperatureWrong = "The entered temperature is out of range.";
constexpr const char* kDensityWrong = "No input data was entered or the density is out of range.";
constexpr const char* kNothingSelected = "Data cannot be removed because no data was selected.";
constexpr const char* kNothingEntered = "Data cannot be removed because no data was entered.";
constexpr const char* kNotEnough = "Not enough samples were entered.";
constexpr const char* kAboveAndBelow =
    "One of the input sample densities must be taken at a temperature above 60 degrees Fahrenheit and one of the "
    "densities must be taken at a temperature below 60 degrees Fahrenheit.";

bool DensityInRange(double density, DensityUnit unit)
{
    switch (unit) {
    case DensityUnit::Api: return density > -1000 && density < 1000;
    case DensityUnit::RelD: return density >= 0 && density < 10;
    case DensityUnit::KgM3:
    case DensityUnit::LbFt3: break;
    }
    // Zero passes this range check; Add refuses it after converting.
    return density >= 0 && density < 10000;
}

} // namespace

ThermCalcModel::InputCheck ThermCalcModel::ValidateInput(double temperature, double density, DensityUnit unit)
{
    const bool temperatureOk = temperature > -1000 && temperature < 1000;
    const bool densityOk = DensityInRange(density, unit);
    // Both fields are checked before either is reported: a temperature of 1200 with a density of
    // 50 kg/m3 gives only TemperatureWrong.
    if (!temperatureOk && !densityOk)
        return InputCheck::BothWrong;
    if (!temperatureOk)
        return InputCheck::TemperatureWrong;
    return densityOk ? InputCheck::Ok : InputCheck::DensityWrong;
}

ThermCalcModel::AddOutcome ThermCalcModel::Add(double temperature, double density, bool fahrenheit, DensityUnit unit)
{
    // Checked before clearResult, so a refusal for too many samples keeps the current result,
    // while any other refused input clears it.
    if (Count() >= kMaxSamples) {
        m_ui.MessageBox(kTooMany);
        return {};
    }
    clearResult();
    switch (ValidateInput(temperature, density, unit)) {
    case InputCheck::BothWrong: m_ui.MessageBox(kBothWrong); return {false, true, true};
    case InputCheck::TemperatureWrong: m_ui.MessageBox(kTemperatureWrong); return {false, true, false};
    case InputCheck::DensityWrong: m_ui.MessageBox(kDensityWrong); return {false, false, true};
    case InputCheck::Ok: break;
    }
    // A density of zero (or an empty field, read as zero) has no logarithm, and an API
    // gravity of -131.5 or below has no density: the fit would give only NaN and infinity,
    // so such a density is refused here like one out of range.
    const double kgPerM3 = SampleConversion::KgPerM3(density, unit);
    // Example: an API of -131.5 gives infinity, and -140 gives a negative density.
    if (!std::isfinite(kgPerM3) || kgPerM3 <= 0) {
        m_ui.MessageBox(kDensityWrong);
        return {false, false, true};
    }

    SampleData sample(temperature, density, fahrenheit, unit);
    // The row is formatted before the shift, so the list shows the sample as typed.
    m_rows.push_back(SampleConversion::FormatSampleRow(sample));
    SampleConversion::ShiftTemperature(sample);
    // Count() + 1 numbers the sample from 1, since it is pushed only afterwards. m_entered keeps
    // the raw values for the plot.
    for (std::string& line : SampleConversion::ConvertSample(sample, Count() + 1))
        m_log.push_back(std::move(line));
    m_samples.push_back(sample);
    m_entered.push_back({temperature, density, fahrenheit, unit});
    return {true, true, true};
}

bool ThermCalcModel::RemoveSelected(int row)
{
    if (row < 0 || row >= Count()) {
        m_ui.MessageBox(kNothingSelected);
        return false;
    }
    const auto at = std::size_t(row);
    m_samples.erase(m_samples.begin() + row);
    m_entered.erase(m_entered.begin() + row);
    m_rows.erase(m_rows.begin() + row);
    m_log.erase(m_log.begin() + std::ptrdiff_t(3 * at), m_log.begin() + std::ptrdiff_t(3 * at + 3));
    // Each sample's log is three lines, its heading first.
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        m_log[3 * i] = SampleConversion::Heading(int(i) + 1);
    clearResult();
    return true;
}

bool ThermCalcModel::RemoveAll()
{
    if (m_samples.empty()) {
        m_ui.MessageBox(kNothingEntered);
        return false;
    }
    clearAll();
    return true;
}

bool ThermCalcModel::Calculate()
{
    if (Count() < 2) {
        m_ui.MessageBox(kNotEnough);
        return false;
    }
    // Tests the converted temperatures, which are degrees F on the 1968 scale. A sample at exactly
    // 60 counts as neither above nor below.
    const auto above = [](const SampleData& s) { return s.temperature > 60.0; };
    const auto below = [](const SampleData& s) { return s.temperature < 60.0; };
    if (std::none_of(m_samples.begin(), m_samples.end(), above) ||
        std::none_of(m_samples.begin(), m_samples.end(), below)) {
        m_ui.MessageBox(kAboveAndBelow);
        return false;
    }
    clearResult();
    ExpansionFit fit = ExpansionFit::Run(m_samples);
    // The details are kept even on failure, so the lists show the steps up to the failing value.
    // m_fit is set only on success.
    m_details = fit.Details();
    if (!fit.Ok()) {
        // The lists show the steps up to the number that is not finite, never "nan" or "inf".
        m_ui.MessageBox(Format("The calculation gave no finite value for %s. Check the samples and try again.",
                               fit.NonFinite().c_str()));
        return false;
    }
    // Example: an alpha60 of 0.0005 per degree F gives 0.05 %/°F, or 0.09 %/°C.
    m_result = fit.Alpha60() * 100.0 * (m_resultInCelsius ? 1.8 : 1.0);
    m_fit = std::move(fit);
    return true;
}

void ThermCalcModel::ToggleResultUnits()
{
    m_resultInCelsius = !m_resultInCelsius;
    // A zero result means none has been computed, so there is nothing to convert. Going back, 0.09
    // %/°C turns into 0.05 %/°F.
    if (m_result != 0.0)
        m_result *= m_resultInCelsius ? 1.8 : 5.0 / 9.0;
}

std::string ThermCalcModel::ResultText() const { return HasResult() ? Format("%.6f", m_result) : std::string(); }

std::string ThermCalcModel::UnitLabel() const { return m_resultInCelsius ? "%/°C" : "%/°F"; }

void ThermCalcModel::clearResult()
{
    m_details.clear();
    m_fit.reset();
    m_result = 0.0;
}

void ThermCalcModel::clearAll()
{
    m_samples.clear();
    m_entered.clear();
    m_rows.clear();
    m_log.clear();
    clearResult();
}

} // namespace velquist
