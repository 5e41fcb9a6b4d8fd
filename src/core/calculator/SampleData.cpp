/*
 * Keeps the four unit flags consistent: the constructor and SetUnit assign all four at once, and
 * Unit() reads them back.
 */
#include "calculator/SampleData.h"

namespace velquist {

SampleData::SampleData(double enteredTemperature, double enteredDensity, bool fahrenheit, DensityUnit unit)
    : density(enteredDensity), temperature(enteredTemperature), isFahrenheit(fahrenheit)
{
    SetUnit(unit);
}

DensityUnit SampleData::Unit() const
{
    // Api, LbFt3 and RelD are tested in that order. isKgM3 is never read, so kg/m3 is the answer
    // when the other three are clear.
    if (isApi)
        return DensityUnit::Api;
    if (isLbFt3)
        return DensityUnit::LbFt3;
    if (isRelD)
        return DensityUnit::RelD;
    return DensityUnit::KgM3;
}

void SampleData::SetUnit(DensityUnit unit)
{
    isApi = unit == DensityUnit::Api;
    isKgM3 = unit == DensityUnit::KgM3;
    isLbFt3 = unit == DensityUnit::LbFt3;
    isRelD = unit == DensityUnit::RelD;
}

} // namespace velquist
