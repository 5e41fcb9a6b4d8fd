#pragma once

#include "calculator/SampleData.h"

#include <string>
#include <vector>

namespace velquist {

// What happens to a sample on its way into the calculation: the row shown in the sample
// list, the temperature moved from the 1990 to the 1968 scale and to degrees F, and the
// density turned into kg/m3, with the lines of the conversion log.
class SampleConversion {
public:
    // 60 degrees F of the 1990 scale on the 1968 scale, and the correction term of the
    // density law; both held in single precision, as the published tables hold them.
    static constexpr double kBaseTemperature = double(60.0068741f);
    static constexpr double kDelta60 = double(0.0137497950f);
    static constexpr double kWaterDensity = 999.06; // kg/m3
    static constexpr double kPound = 0.4536; // kg
    static constexpr double kFoot = 0.3048; // m

    // " Kg/m3", " lb/ft3", " API" or " Rel D".
    static const char* UnitText(DensityUnit unit);
    // "%10.6f" behind one to three blanks by the size of the number, so that rows line up.
    static std::string PaddedNumber(double value);
    // The sample list row of a sample as entered.
    static std::string FormatSampleRow(const SampleData& sample);

    // The density in kg/m3 as the conversion stores it (single precision unless entered in
    // kg/m3). Not finite, or not above zero, for values that have no such density.
    static double KgPerM3(double value, DensityUnit unit);
    // The other way, for showing densities in the unit they were entered in.
    static double FromKgPerM3(double kgPerM3, DensityUnit unit);
    // A temperature of the 1990 scale, in degrees C, on the 1968 scale.
    static double To1968Scale(double celsius);
    // A temperature as entered in degrees F on the 1968 scale, without rounding.
    static double Fahrenheit1968(double temperature, bool fahrenheit);

    // The sample's temperature in degrees C on the 1968 scale; clears isFahrenheit.
    static void ShiftTemperature(SampleData& sample);
    // The density into kg/m3 and the (shifted) temperature into degrees F with six decimals;
    // returns the three lines of the conversion log. `number` counts from 1.
    static std::vector<std::string> ConvertSample(SampleData& sample, int number);
    // "---Sample Number 3---"
    static std::string Heading(int number);
};

} // namespace velquist
