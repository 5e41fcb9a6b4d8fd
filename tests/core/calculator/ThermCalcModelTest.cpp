// The thermal expansion calculator without its window: conversions, the fit against an
// independent evaluation, the checks with their messages, and removing samples.
#include "calculator/ExpansionFit.h"
#include "calculator/ExpansionPlot.h"
#include "calculator/SampleConversion.h"
#include "calculator/ThermCalcModel.h"

#include "ScriptedUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velquist;
using velquist::test::ScriptedUi;

namespace {

// The model's message texts, compared verbatim, so any change in their wording must be made here
// too.
constexpr const char* kTooMany = "There is too much sample data entered. Clear data and then try again.";
constexpr const char* kDensityWrong = "No input data was entered or the density is out of range.";
constexpr const char* kAboveAndBelow =
    "One of the input sample densities must be taken at a temperature above 60 degrees Fahrenheit and one of the "
    "densities must be taken at a temperature below 60 degrees Fahrenheit.";

// The model reports to the ui it was built from; ui is declared first so that it is constructed
// before model.
struct Calculator {
    ScriptedUi ui;
    ThermCalcModel model{ui};

    // Adds samples in Fahrenheit and kg/m3 unless told otherwise; a failing ASSERT here ends only
    // this helper, not the calling test.
    void Add(std::initializer_list<std::pair<double, double>> samples, bool fahrenheit = true,
             DensityUnit unit = DensityUnit::KgM3)
    {
        for (auto [t, d] : samples)
            ASSERT_TRUE(model.Add(t, d, fahrenheit, unit).added) << t << "," << d;
    }
};

// True if any line contains "nan" or "inf", the spellings printf-style formatting uses for
// non-finite values.
bool HasNonFiniteText(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (line.find("nan") != std::string::npos || line.find("inf") != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(SampleConversion, DensitiesAndTemperaturesAsTheLogShowsThem)
{
    // Figures from an independent evaluation of the same formulas in Python (single-precision
    // rounding by struct.pack('<f')), run when this test was written.
    struct Case {
        double value;
        DensityUnit unit;
        double kgPerM3;
        const char* logLine;
    } densities[] = {
        {10.0, DensityUnit::Api, 999.0599975585938, "999.059998"}, // 141.5 / 141.5 * 999.06
        {35.2, DensityUnit::Api, 848.0323486328125, "848.032349"},
        {53.4, DensityUnit::LbFt3, 855.4003295898438, "855.400330"},
        {0.8562, DensityUnit::RelD, 855.3951416015625, "855.395142"},
        {861.4, DensityUnit::KgM3, 861.4, "     Density is in Kg/m3, no conversion"},
    };
    // Every sample is entered at 60 °F, so the shifted temperature line is the same whatever the
    // density unit.
    for (const Case& c : densities) {
        SampleData s(60.0, c.value, true, c.unit);
        SampleConversion::ShiftTemperature(s);
        // ConvertSample gives three log lines: a header with the sample number passed in, the
        // density line, and the shifted temperature.
        const auto log = SampleConversion::ConvertSample(s, 4);
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "---Sample Number 4---");
        EXPECT_EQ(log[1], c.logLine);
        // Compared exactly: a converted density is a double holding a single-precision value, so
        // API 10 comes back as 999.0599975585938, while kg/m3 keeps 861.4 as entered.
        EXPECT_EQ(s.density, c.kgPerM3) << c.value;
        EXPECT_EQ(log[2], "     Shifted Temp. in Deg. F = 60.006874");
        // The stored temperature equals the six-decimal figure printed in the log, not a longer
        // value.
        EXPECT_EQ(s.temperature, 60.006874);
    }

    // Celsius entries become Fahrenheit before the shift: 15 °C is 59 °F and gives 59.006622, and
    // 100 °C gives the same 212.046158 as 212 °F.
    struct Shift {
        double entered;
        bool fahrenheit;
        const char* shown;
    } shifts[] = {
        {60.0, true, "60.006874"},    {15.0, false, "59.006622"},  {-40.0, true, "-40.014606"},
        {100.0, false, "212.046158"}, {212.0, true, "212.046158"},
    };
    for (const Shift& c : shifts) {
        SampleData s(c.entered, 900.0, c.fahrenheit, DensityUnit::KgM3);
        SampleConversion::ShiftTemperature(s);
        // The shift leaves isFahrenheit false for entries in either scale.
        EXPECT_FALSE(s.isFahrenheit);
        const auto log = SampleConversion::ConvertSample(s, 1);
        EXPECT_EQ(log[2], std::string("     Shifted Temp. in Deg. F = ") + c.shown);
        EXPECT_EQ(s.temperature, std::strtod(c.shown, nullptr));
    }
}

TEST(SampleConversion, RowsLineUpWhateverTheSizeOfTheNumbers)
{
    // Negative values, one to three integer digits and every unit label are covered; the expected
    // strings fix the exact padding of each row.
    struct Case {
        double t, d;
        bool fahrenheit;
        DensityUnit unit;
        const char* row;
    } cases[] = {
        {5.0, 861.4, false, DensityUnit::KgM3, "     5.000000 °C          861.400000 Kg/m3"},
        {-5.5, 35.2, true, DensityUnit::Api, "    -5.500000 °F            35.200000 API"},
        {-45.0, 0.85, true, DensityUnit::RelD, "  -45.000000 °F              0.850000 Rel D"},
        {100.0, 53.4, true, DensityUnit::LbFt3, " 100.000000 °F            53.400000 lb/ft3"},
        {-150.0, -200.0, true, DensityUnit::Api, "-150.000000 °F         -200.000000 API"},
        {10.0, 9.999, false, DensityUnit::RelD, "   10.000000 °C              9.999000 Rel D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SampleConversion::FormatSampleRow(SampleData(c.t, c.d, c.fahrenheit, c.unit)), c.row);
}

TEST(ThermCalcModel, WorkedExampleMatchesAnIndependentEvaluation)
{
    Calculator c;
    c.Add({{5.0, 861.4}, {12.5, 855.2}, {15.0, 853.1}, {25.0, 844.8}, {40.0, 832.3}}, false);
    // Five Celsius samples from 41 to 104 °F, so they straddle 60 °F, and Calculate succeeds
    // without any message.
    ASSERT_TRUE(c.model.Calculate());
    EXPECT_TRUE(c.ui.messages.empty());

    // Expected figures: the same formulas evaluated in Python 3 (double precision, single
    // precision by struct.pack('<f'), the temperatures read back from "%8.6f") when this test
    // was written. The method carries double precision after the six-decimal temperatures, so
    // the values agree to a few units in the last place.
    const ExpansionFit& fit = *c.model.Fit();
    // Alpha60 is per degree Fahrenheit; Result is that figure times 100, here 0.05394524795862338,
    // shown to six decimals as percent per °F.
    EXPECT_DOUBLE_EQ(fit.Alpha60(), 0.0005394524795862338);
    EXPECT_DOUBLE_EQ(fit.d60, 852.6642742656883);
    EXPECT_DOUBLE_EQ(fit.alpha[0], 0.0005458200110895826);
    EXPECT_DOUBLE_EQ(fit.a[0], -1.291641643670431);
    EXPECT_DOUBLE_EQ(fit.a[3], 3324616.8057702933);
    EXPECT_DOUBLE_EQ(c.model.Result(), 0.053945247958623384);
    EXPECT_EQ(c.model.ResultText(), "0.053945");
    EXPECT_EQ(c.model.UnitLabel(), "%/°F");

    const auto& log = c.model.ConversionLog();
    // Three log lines per sample make 15; the fifth sample, 40 °C, is 104 °F before the shift and
    // 104.018417 after it.
    ASSERT_EQ(log.size(), 15u);
    EXPECT_EQ(log[12], "---Sample Number 5---");
    EXPECT_EQ(log[13], "     Density is in Kg/m3, no conversion");
    EXPECT_EQ(log[14], "     Shifted Temp. in Deg. F = 104.018417");

    // DeltaT4, 44.0115, is 104.018417 less 60.006874, the shifted 60 °F; ln(Density)0 is ln 861.4
    // = 6.75856. Each alpha is the previous one plus its DeltaAlpha to within the last printed
    // digit: 0.00054582001108958 − 0.00000636491125802 gives alpha2, 0.0005394550998316.
    const std::vector<std::string> expected = {
        "***DeltaT***",
        "   DeltaT0 = -19.0047",
        "   DeltaT1 =  -5.5014",
        "   DeltaT2 =  -1.0003",
        "   DeltaT3 =  17.0044",
        "   DeltaT4 =  44.0115",
        "***ln(Density)***",
        "   ln(Density)0 =  6.75856",
        "   ln(Density)1 =  6.75134",
        "   ln(Density)2 =  6.74888",
        "   ln(Density)3 =  6.73910",
        "   ln(Density)4 =  6.72419",
        "***Summations***",
        "   S0 = 33.722065",
        "   S1 = 227.436218",
        "   S2 = 35.509563",
        "   S3 = 238.199509",
        "   S4 = 2618.609863",
        "   S5 = 17625.607422",
        "   S6 = 83136.242188",
        "   S7 = 3967005.250000",
        "   NumSamples = 5",
        "***Cubic Equation Coefficients***",
        "   a0 = -1.291642",
        "   a1 = 2309.789181",
        "   a2 = 154971.940137",
        "   a3 = 3324616.805770",
        "***Iterative Process***",
        "   alpha1 = 0.00054582001108958",
        "   DeltaAlpha1 = -0.00000636491125802",
        "   alpha2 = 0.00053945509983157",
        "   DeltaAlpha2 = -0.00000000262024489",
        "   alpha3 = 0.00053945247958668",
        "   DeltaAlpha3 = -0.00000000000000044",
        "   alpha4 = 0.00053945247958623",
        "   DeltaAlpha4 = -0.00000000000000000",
        "   alpha5 = 0.00053945247958623",
        "   DeltaAlpha5 = -0.00000000000000000",
        "***Misc. Data***",
        "   D60 = 852.6643 (Kg/m3)",
        "   Alpha60 = 0.00053945 (1/deg F)",
    };
    // In this fit the log lists five iterations, though the change already prints as zero at the
    // fourth.
    EXPECT_EQ(c.model.Details(), expected);

    // The fitted law passes through the samples to within their scatter.
    for (const SampleData& s : c.model.Samples())
        EXPECT_NEAR(ExpansionFit::DensityAt(s.temperature, fit.Alpha60(), fit.d60), s.density, 0.1);
}

TEST(ThermCalcModel, ResultUnitsToggleBackAndForth)
{
    Calculator c;
    // One sample below and one above 60 °F, the fewest that Calculate accepts.
    c.Add({{40.0, 862.5}, {80.0, 848.1}});
    ASSERT_TRUE(c.model.Calculate());
    const double perF = c.model.Result();
    EXPECT_DOUBLE_EQ(perF, 0.04208063633540657); // Python, as above
    c.model.ToggleResultUnits();
    EXPECT_EQ(c.model.UnitLabel(), "%/°C");
    // Per degree Celsius is per degree Fahrenheit times 1.8, since one °C spans 1.8 °F; toggling
    // twice gives back the same value.
    EXPECT_DOUBLE_EQ(c.model.Result(), perF * 1.8);
    c.model.ToggleResultUnits();
    EXPECT_EQ(c.model.UnitLabel(), "%/°F");
    EXPECT_DOUBLE_EQ(c.model.Result(), perF);

    // Checked before calculating: the result comes out per degree C at once.
    c.model.ToggleResultUnits();
    ASSERT_TRUE(c.model.Calculate());
    // The unit choice outlasts a new calculation.
    EXPECT_DOUBLE_EQ(c.model.Result(), perF * 1.8);

    // Without a result the label still follows and nothing is shown.
    Calculator empty;
    empty.model.ToggleResultUnits();
    EXPECT_EQ(empty.model.UnitLabel(), "%/°C");
    EXPECT_EQ(empty.model.ResultText(), "");
}

TEST(ThermCalcModel, InputChecksRefuseTheSampleWithTheirMessage)
{
    // A NaN temperature fails the range check like any out-of-range one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case names the one message expected and which entry fields the window should clear: a
    // bad temperature clears the temperature, a bad density the density, both clear both.
    struct Case {
        double t, d;
        DensityUnit unit;
        const char* message;
        bool clearT, clearD;
    } cases[] = {
        {1000.0, 10000.0, DensityUnit::KgM3, "The entered temperature and density are both out of range.", true, true},
        {-1000.0, 850.0, DensityUnit::KgM3, "The entered temperature is out of range.", true, false},
        {nan, 850.0, DensityUnit::KgM3, "The entered temperature is out of range.", true, false},
        {60.0, -0.1, DensityUnit::KgM3, kDensityWrong, false, true},
        {60.0, 10000.0, DensityUnit::LbFt3, kDensityWrong, false, true},
        {60.0, 10.0, DensityUnit::RelD, kDensityWrong, false, true},
        {60.0, 1000.0, DensityUnit::Api, kDensityWrong, false, true},
        // Changed from the plain range checks: densities the fit cannot take the logarithm
        // of (zero, an empty field, an API gravity of -131.5 or below) are refused here.
        {60.0, 0.0, DensityUnit::KgM3, kDensityWrong, false, true},
        {60.0, 0.0, DensityUnit::RelD, kDensityWrong, false, true},
        {60.0, -131.5, DensityUnit::Api, kDensityWrong, false, true},
        {60.0, -500.0, DensityUnit::Api, kDensityWrong, false, true},
    };
    for (const Case& k : cases) {
        Calculator c;
        const auto outcome = c.model.Add(k.t, k.d, true, k.unit);
        EXPECT_FALSE(outcome.added) << k.t << "," << k.d;
        EXPECT_EQ(outcome.clearTemperature, k.clearT) << k.t << "," << k.d;
        EXPECT_EQ(outcome.clearDensity, k.clearD) << k.t << "," << k.d;
        EXPECT_EQ(c.ui.messages, std::vector<std::string>{k.message}) << k.t << "," << k.d;
        // A refused sample adds nothing to the sample list or the conversion log.
        EXPECT_EQ(c.model.Count(), 0);
        EXPECT_TRUE(c.model.ConversionLog().empty());
    }
    // The edges that are inside.
    Calculator c;
    // The accepted limits: temperatures of ±999.9, kg/m3 up to 9999.9 where 10000 is refused,
    // relative density 9.99 against 10, and API from just above -131.5 up to 999.9 against 1000.
    c.Add({{-999.9, 9999.9}}, true, DensityUnit::KgM3);
    c.Add({{999.9, 9.99}}, true, DensityUnit::RelD);
    c.Add({{0.0, -131.4}}, true, DensityUnit::Api);
    c.Add({{0.0, 999.9}}, true, DensityUnit::Api);
    EXPECT_TRUE(c.ui.messages.empty());
}

TEST(ThermCalcModel, TheTwentyFirstSampleIsRefused)
{
    Calculator c;
    // kMaxSamples is 20: temperatures 40 to 78 °F with densities 860 down to 841, so the set
    // straddles 60 and calculates.
    for (int i = 0; i < ThermCalcModel::kMaxSamples; ++i)
        c.Add({{40.0 + 2 * i, 860.0 - i}});
    ASSERT_TRUE(c.model.Calculate());
    const auto outcome = c.model.Add(100.0, 840.0, true, DensityUnit::KgM3);
    EXPECT_FALSE(outcome.added);
    // A refusal for the count clears neither entry field.
    EXPECT_FALSE(outcome.clearTemperature || outcome.clearDensity);
    EXPECT_EQ(c.ui.messages, std::vector<std::string>{kTooMany});
    EXPECT_EQ(c.model.Count(), 20);
    // Twenty samples at three log lines each.
    EXPECT_EQ(c.model.ConversionLog().size(), 60u);
    EXPECT_TRUE(c.model.HasResult()); // the refused sample changes nothing
}

TEST(ThermCalcModel, CalculateNeedsTwoSamplesOnBothSidesOfSixty)
{
    struct Case {
        std::vector<std::pair<double, double>> samples;
        const char* message;
    } cases[] = {
        {{}, "Not enough samples were entered."},
        {{{40.0, 860.0}}, "Not enough samples were entered."},
        {{{61.0, 860.0}, {80.0, 850.0}}, kAboveAndBelow},
        {{{40.0, 860.0}, {59.9, 850.0}}, kAboveAndBelow},
        // 60 degrees F of today's scale is 60.006874 on the 1968 scale, which is above 60.
        {{{60.0, 860.0}, {60.0, 850.0}}, kAboveAndBelow},
    };
    // A failed Calculate shows exactly one message and leaves neither a result nor details.
    for (const Case& k : cases) {
        Calculator c;
        for (auto [t, d] : k.samples)
            c.Add({{t, d}});
        EXPECT_FALSE(c.model.Calculate());
        EXPECT_EQ(c.ui.messages, std::vector<std::string>{k.message});
        EXPECT_FALSE(c.model.HasResult());
        EXPECT_TRUE(c.model.Details().empty());
    }
}

TEST(ThermCalcModel, NumbersThatAreNotFiniteAreNamedNotShown)
{
    // Samples all at one temperature (which the checks before the fit keep away): the
    // linear estimate divides by zero.
    std::vector<SampleData> same = {{70.0, 850.0, true, DensityUnit::KgM3}, {70.0, 851.0, true, DensityUnit::KgM3}};
    // Run names the figure that went non-finite in NonFinite and stops the details just before
    // printing it, so neither list shows nan or inf.
    ExpansionFit fit = ExpansionFit::Run(same);
    EXPECT_FALSE(fit.Ok());
    EXPECT_EQ(fit.NonFinite(), "alpha1");
    EXPECT_FALSE(HasNonFiniteText(fit.Details()));
    EXPECT_EQ(fit.Details().back(), "***Iterative Process***");

    // A density of zero has no logarithm.
    std::vector<SampleData> zero = {{40.0, 850.0, true, DensityUnit::KgM3}, {70.0, 0.0, true, DensityUnit::KgM3}};
    fit = ExpansionFit::Run(zero);
    // The name carries the sample index, here 1 for the second sample.
    EXPECT_EQ(fit.NonFinite(), "ln(Density)1");
    EXPECT_FALSE(HasNonFiniteText(fit.Details()));

    // A cubic without slope at the iterate.
    EXPECT_FALSE(std::isfinite(ExpansionFit::NewtonStep({1.0, 0.0, 0.0, 0.0}, 0.5)));
    EXPECT_FALSE(std::isfinite(ExpansionFit::NewtonStep({0.0, 0.0, 0.0, 0.0}, 0.5)));
    EXPECT_DOUBLE_EQ(ExpansionFit::NewtonStep({-1.0, 1.0, 0.0, 0.0}, 0.0), 1.0);
}

TEST(ThermCalcModel, NonFiniteFitGivesAMessageAndNoResult)
{
    // Densities that differ by three hundred orders of magnitude over two degrees: the
    // iterates stay finite, but D60 overflows.
    Calculator c;
    // The fit of these two samples stays finite through all five iterations; only D60 overflows,
    // and the message names it.
    c.Add({{59.0, 9999.0}, {61.0, 1e-300}});
    EXPECT_FALSE(c.model.Calculate());
    EXPECT_EQ(c.ui.messages, std::vector<std::string>{
                                 "The calculation gave no finite value for D60. Check the samples and try again."});
    EXPECT_FALSE(c.model.HasResult());
    EXPECT_EQ(c.model.ResultText(), "");
    // The details end after the last iteration, before the Misc. Data figures.
    EXPECT_EQ(c.model.Details().back().rfind("   DeltaAlpha5 = ", 0), 0u);
    EXPECT_FALSE(HasNonFiniteText(c.model.Details()));
}

TEST(ThermCalcModel, RemovingTheMiddleSampleRenumbersTheLog)
{
    Calculator c;
    // Three samples at 40, 50 and 80 °F; the middle one is removed.
    c.Add({{40.0, 862.5}, {50.0, 858.9}, {80.0, 848.1}});
    ASSERT_TRUE(c.model.Calculate());
    const std::string lastRow = c.model.SampleRows()[2];
    ASSERT_TRUE(c.model.RemoveSelected(1));
    EXPECT_EQ(c.model.Count(), 2);
    // Samples() holds the converted values and Entered() the values as typed: the same sample is
    // 80.0 as entered and 80.012039 after the shift.
    EXPECT_EQ(c.model.Samples()[1].density, 848.1);
    EXPECT_EQ(c.model.Entered()[1].temperature, 80.0);
    EXPECT_EQ(
        c.model.SampleRows(),
        (std::vector<std::string>{SampleConversion::FormatSampleRow({40.0, 862.5, true, DensityUnit::KgM3}), lastRow}));
    const auto& log = c.model.ConversionLog();
    // The log is rebuilt from the remaining samples, so the former third sample is now numbered 2.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], "---Sample Number 1---");
    EXPECT_EQ(log[3], "---Sample Number 2---");
    EXPECT_EQ(log[5], "     Shifted Temp. in Deg. F = 80.012039");
    EXPECT_FALSE(c.model.HasResult());
    EXPECT_TRUE(c.model.Details().empty());
    // What is left calculates as if entered alone.
    ASSERT_TRUE(c.model.Calculate());
    // The same figure as 40 and 80 °F alone give in ResultUnitsToggleBackAndForth.
    EXPECT_DOUBLE_EQ(c.model.Result(), 0.04208063633540657);

    // An index of -1 or one past the last counts as no selection and removes nothing.
    EXPECT_FALSE(c.model.RemoveSelected(-1));
    EXPECT_FALSE(c.model.RemoveSelected(2));
    EXPECT_EQ(c.ui.messages, std::vector<std::string>(2, "Data cannot be removed because no data was selected."));
    EXPECT_EQ(c.model.Count(), 2);
}

TEST(ThermCalcModel, RemoveAllEmptiesEverything)
{
    Calculator c;
    // With nothing entered, RemoveAll refuses and shows a message.
    EXPECT_FALSE(c.model.RemoveAll());
    EXPECT_EQ(c.ui.messages, std::vector<std::string>{"Data cannot be removed because no data was entered."});
    c.Add({{40.0, 862.5}, {80.0, 848.1}});
    ASSERT_TRUE(c.model.Calculate());
    ASSERT_TRUE(c.model.RemoveAll());
    EXPECT_EQ(c.model.Count(), 0);
    EXPECT_TRUE(c.model.SampleRows().empty());
    EXPECT_TRUE(c.model.ConversionLog().empty());
    EXPECT_TRUE(c.model.Details().empty());
    EXPECT_FALSE(c.model.HasResult());
    // Numbering starts again at 1.
    c.Add({{40.0, 862.5}});
    EXPECT_EQ(c.model.ConversionLog()[0], "---Sample Number 1---");
}

TEST(ThermCalcModel, AddingASampleClearsTheResult)
{
    Calculator c;
    c.Add({{40.0, 862.5}, {80.0, 848.1}});
    ASSERT_TRUE(c.model.Calculate());
    // A new sample makes the old result and its details stale, so both are cleared.
    c.Add({{70.0, 851.0}});
    EXPECT_FALSE(c.model.HasResult());
    EXPECT_TRUE(c.model.Details().empty());
}

TEST(ExpansionPlot, SamplesInTheLastUnitsAndTheFittedCurveThroughThem)
{
    Calculator c;
    c.Add({{5.0, 861.4}, {12.5, 855.2}, {15.0, 853.1}}, false);
    c.Add({{77.0, 844.8}, {104.0, 832.3}}, true); // the same as 25 and 40 degrees C
    EXPECT_TRUE(ExpansionPlot::Build(c.model).curve.empty());
    ASSERT_TRUE(c.model.Calculate());
    // Points use the scale of the last sample entered, °F here, so 5 °C plots at 41; the 16 curve
    // points run from the lowest to the highest sample temperature.
    const ExpansionPlot plot = ExpansionPlot::Build(c.model, 16);
    EXPECT_TRUE(plot.fahrenheit);
    EXPECT_EQ(plot.TemperatureUnitText(), "°F");
    EXPECT_EQ(plot.DensityUnitText(), "Kg/m3");
    ASSERT_EQ(plot.points.size(), 5u);
    EXPECT_DOUBLE_EQ(plot.points[0].first, 41.0);
    EXPECT_DOUBLE_EQ(plot.points[4].first, 104.0);
    ASSERT_EQ(plot.curve.size(), 16u);
    EXPECT_DOUBLE_EQ(plot.curve.front().first, 41.0);
    EXPECT_DOUBLE_EQ(plot.curve.back().first, 104.0);
    // The curve ends lie within 0.1 kg/m3 of the first and last samples.
    EXPECT_NEAR(plot.curve.front().second, 861.4, 0.1);
    EXPECT_NEAR(plot.curve.back().second, 832.3, 0.1);

    // In API gravity the curve rises with temperature, through the samples.
    Calculator api;
    // API gravity goes down as density goes up, so the falling density shows as rising values.
    api.Add({{40.0, 30.0}, {80.0, 32.1}}, true, DensityUnit::Api);
    ASSERT_TRUE(api.model.Calculate());
    const ExpansionPlot apiPlot = ExpansionPlot::Build(api.model, 8);
    EXPECT_EQ(apiPlot.DensityUnitText(), "API");
    EXPECT_NEAR(apiPlot.curve.front().second, 30.0, 1e-4);
    EXPECT_NEAR(apiPlot.curve.back().second, 32.1, 1e-4);
}
