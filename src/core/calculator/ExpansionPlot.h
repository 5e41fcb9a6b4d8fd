#pragma once

#include "calculator/SampleData.h"

#include <string>
#include <utility>
#include <vector>

namespace velquist {

class ThermCalcModel;

// What the calculator's small plot shows: the samples as density against temperature in the
// units they were entered in, and the fitted density law across their range, so that a
// sample typed wrong stands out. Samples entered in other units than the last one are
// converted to its units.
class ExpansionPlot {
public:
    using Point = std::pair<double, double>; // temperature, density

    static ExpansionPlot Build(const ThermCalcModel& model, int curvePoints = 64);

    bool fahrenheit = true;
    DensityUnit unit = DensityUnit::KgM3;
    std::vector<Point> points;
    // Empty without a result.
    std::vector<Point> curve;

    // "°F" or "°C".
    std::string TemperatureUnitText() const;
    // "Kg/m3", "lb/ft3", "API" or "Rel D".
    std::string DensityUnitText() const;
};

} // namespace velquist
