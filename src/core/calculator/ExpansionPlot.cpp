/*
 * Build copies the entered samples into points, converted to the units of the last sample entered.
 * When the model holds a fit, it also samples the fitted law at evenly spaced temperatures across
 * the points' range, going through the 1968 scale and kg/m3 and back to the plot's units.
 */
#include "calculator/ExpansionPlot.h"

#include "calculator/ExpansionFit.h"
#include "calculator/SampleConversion.h"
#include "calculator/ThermCalcModel.h"

#include <algorithm>
#include <cmath>

namespace velquist {

ExpansionPlot ExpansionPlot::Build(const ThermCalcModel& model, int curvePoints)
{
    ExpansionPlot plot;
    const auto& entered = model.Entered();
    if (entered.empty())
        return plot;
    plot.fahrenheit = entered.back().fahrenheit;
    plot.unit = entered.back().unit;
    for (const auto& s : entered) {
        double t = s.temperature;
        if (s.fahrenheit != plot.fahrenheit)
            t = plot.fahrenheit ? t * 1.8 + 32.0 : (t - 32.0) * 5.0 / 9.0;
        double d = s.density;
        if (s.unit != plot.unit)
            d = SampleConversion::FromKgPerM3(SampleConversion::KgPerM3(d, s.unit), plot.unit);
        plot.points.emplace_back(t, d);
    }
    const auto& fit = model.Fit();
    if (!fit || curvePoints < 2)
        return plot;
    // Pairs compare by temperature first, so these give the lowest and highest temperatures.
    const auto [lo, hi] = std::minmax_element(plot.points.begin(), plot.points.end());
    const double from = lo->first;
    const double to = hi->first;
    for (int i = 0; i < curvePoints; ++i) {
        // i runs from 0 to curvePoints - 1, so the first and last curve points fall exactly on
        // from and to.
        const double t = from + (to - from) * i / (curvePoints - 1);
        const double kg =
            ExpansionFit::DensityAt(SampleConversion::Fahrenheit1968(t, plot.fahrenheit), fit->Alpha60(), fit->d60);
        const double d = SampleConversion::FromKgPerM3(kg, plot.unit);
        // A density that has no finite value in the plot's unit is left out of the curve.
        if (std::isfinite(d))
            plot.curve.emplace_back(t, d);
    }
    return plot;
}

std::string ExpansionPlot::TemperatureUnitText() const { return fahrenheit ? "°F" : "°C"; }

// The list's unit text without its leading blank.
std::string ExpansionPlot::DensityUnitText() const { return SampleConversion::UnitText(unit) + 1; }

} // namespace velquist
