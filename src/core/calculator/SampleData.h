#pragma once

#include <string>

namespace velquist {

// The units a density can be entered in.
enum class DensityUnit { KgM3, LbFt3, Api, RelD };

// One density sample of a product: as entered, then (after conversion) in kg/m3 at a
// temperature in degrees F on the 1968 scale. A fresh sample is marked degrees F and kg/m3.
struct SampleData {
    double density = 0.0; // as entered, then kg/m3
    double temperature = 0.0; // as entered, then degrees F (1968 scale)
    double deltaT = 0.0; // temperature - base temperature, set by the calculation
    std::string temperatureText;
    std::string densityText;
    bool isFahrenheit = true;
    bool isApi = false;
    bool isKgM3 = true;
    bool isLbFt3 = false;
    bool isRelD = false;

    SampleData() = default;
    SampleData(double enteredTemperature, double enteredDensity, bool fahrenheit, DensityUnit unit);

    // The unit the density was entered in (kg/m3 when no flag is set).
    DensityUnit Unit() const;
    // Sets exactly one of the density flags.
    void SetUnit(DensityUnit unit);
};

} // namespace velquist
