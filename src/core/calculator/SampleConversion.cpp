/*
 * Moves one entered sample into the calculation's units. ShiftTemperature puts the temperature in
 * degrees C on the 1968 scale. ConvertSample then turns the density into kg/m3 and the temperature
 * into degrees F with six decimals, writing three log lines. The row helpers format the values as
 * entered.
 */
#include "calculator/SampleConversion.h"

#include "text/Format.h"

#include <cmath>
#include <cstdlib>

namespace velquist {

namespace {

// The ITS-90 to IPTS-68 correction, coefficients in single precision as published.
constexpr float kScaleCoefficients[] = {-0.148759f, -0.267408f, 1.08076f,  1.269056f,
                                        -4.089591f, -1.871251f, 7.438081f, -3.536296f};

// Rounds the value to single precision and back.
double Single(double value) { return double(float(value)); }

} // namespace

const char* SampleConversion::UnitText(DensityUnit unit)
{
    switch (unit) {
    case DensityUnit::LbFt3: return " lb/ft3";
    case DensityUnit::Api: return " API";
    case DensityUnit::RelD: return " Rel D";
    case DensityUnit::KgM3: break;
    }
    return " Kg/m3";
}

std::string SampleConversion::PaddedNumber(double value)
{
    // Example: 5.5 gets three blanks, 42 or -42 get two, and 123 gets one. -150 gets none, because
    // its minus sign takes the place of the blank.
    const char* blanks = "";
    if (value > -10 && value < 10)
        blanks = "   ";
    else if (std::fabs(value) >= 10 && std::fabs(value) < 100)
        blanks = "  ";
    else if (value >= 100)
        blanks = " ";
    return blanks + Format("%10.6f", value);
}

std::string SampleConversion::FormatSampleRow(const SampleData& sample)
{
    return PaddedNumber(sample.temperature) + (sample.isFahrenheit ? " °F" : " °C") + std::string(9, ' ') +
           PaddedNumber(sample.density) + UnitText(sample.Unit());
}

double SampleConversion::KgPerM3(double value, DensityUnit unit)
{
    switch (unit) {
    // Example: 10 API gives 141.5/141.5 * 999.06 = 999.06 kg/m3. An API of -131.5 divides by zero.
    case DensityUnit::Api: return Single(141.5 / (value + 131.5) * kWaterDensity);
    case DensityUnit::LbFt3: return Single(value * kPound / (kFoot * kFoot * kFoot));
    case DensityUnit::RelD: return Single(value * kWaterDensity);
    case DensityUnit::KgM3: break;
    }
    return value;
}

double SampleConversion::FromKgPerM3(double kgPerM3, DensityUnit unit)
{
    switch (unit) {
    case DensityUnit::Api: return 141.5 / (kgPerM3 / kWaterDensity) - 131.5;
    case DensityUnit::LbFt3: return kgPerM3 * (kFoot * kFoot * kFoot) / kPound;
    case DensityUnit::RelD: return kgPerM3 / kWaterDensity;
    case DensityUnit::KgM3: break;
    }
    return kgPerM3;
}

double SampleConversion::To1968Scale(double celsius)
{
    const double tau = celsius / 630.0;
    double sum = kScaleCoefficients[7];
    for (int i = 6; i >= 0; --i)
        sum = kScaleCoefficients[i] + tau * sum;
    return celsius - tau * sum;
}

double SampleConversion::Fahrenheit1968(double temperature, bool fahrenheit)
{
    const double celsius = fahrenheit ? (temperature - 32.0) * 5.0 / 9.0 : temperature;
    return 1.8 * To1968Scale(celsius) + 32.0;
}

void SampleConversion::ShiftTemperature(SampleData& sample)
{
    const double celsius = sample.isFahrenheit ? (sample.temperature - 32.0) * 5.0 / 9.0 : sample.temperature;
    sample.temperature = To1968Scale(celsius);
    sample.isFahrenheit = false;
}

std::vector<std::string> SampleConversion::ConvertSample(SampleData& sample, int number)
{
    std::vector<std::string> log{Heading(number)};
    // Each branch of both tests adds exactly one line, so every sample's log is three lines long,
    // which the model's removal relies on.
    if (sample.Unit() == DensityUnit::KgM3) {
        log.push_back("     Density is in Kg/m3, no conversion");
    } else {
        sample.density = KgPerM3(sample.density, sample.Unit());
        log.push_back(Format("%f", sample.density));
    }
    if (sample.isFahrenheit) {
        // Only a sample that was never shifted is still in degrees F of its own scale.
        log.push_back("     Temp. in Deg. F, no conversion  ");
    } else {
        // The calculation works with the temperature as the log shows it, six decimals.
        const std::string text = Format("%8.6f", Single(1.8 * sample.temperature + 32.0));
        log.push_back("     Shifted Temp. in Deg. F = " + text);
        // Reading the printed text back makes the stored temperature equal, digit for digit, to
        // the logged one.
        sample.temperature = std::strtod(text.c_str(), nullptr);
    }
    return log;
}

std::string SampleConversion::Heading(int number) { return "---Sample Number " + std::to_string(number) + "---"; }

} // namespace velquist
