#pragma once

#include "calculator/ExpansionFit.h"
#include "calculator/SampleData.h"

#include <optional>
#include <string>
#include <vector>

namespace velquist {

class Ui;

// The thermal expansion calculator without its window: the samples (2 to 20), the rows of
// the sample list, the conversion log, the calculation details and the result, with the
// checks and messages of each button. Messages go through the Ui seam, so the window, the
// CLI and the tests run the same steps.
class ThermCalcModel {
public:
    static constexpr int kMaxSamples = 20;

    enum class InputCheck { Ok, TemperatureWrong, DensityWrong, BothWrong };

    // A sample as typed, kept for showing it in its own units (the plot).
    struct EnteredSample {
        double temperature;
        double density;
        bool fahrenheit;
        DensityUnit unit;
    };

    // What Add did with the inputs: whether the sample was taken, and which input fields the
    // window empties.
    struct AddOutcome {
        bool added = false;
        bool clearTemperature = false;
        bool clearDensity = false;
    };

    explicit ThermCalcModel(Ui& ui) : m_ui(ui) {}

    // The range checks of the raw input (a NaN, for text that is no number, is out of range).
    static InputCheck ValidateInput(double temperature, double density, DensityUnit unit);

    // The "Add >>" button.
    AddOutcome Add(double temperature, double density, bool fahrenheit, DensityUnit unit);
    // "Remove Selected" with the selected row, -1 for none; false after a message.
    bool RemoveSelected(int row);
    // "Remove All"; false after a message.
    bool RemoveAll();
    // "Calculate >>"; false after a message.
    bool Calculate();
    // The "Result in %/°C" check box; a result shown is converted.
    void ToggleResultUnits();
    bool ResultInCelsius() const { return m_resultInCelsius; }

    int Count() const { return int(m_samples.size()); }
    const std::vector<SampleData>& Samples() const { return m_samples; }
    const std::vector<EnteredSample>& Entered() const { return m_entered; }
    const std::vector<std::string>& SampleRows() const { return m_rows; }
    const std::vector<std::string>& ConversionLog() const { return m_log; }
    const std::vector<std::string>& Details() const { return m_details; }

    bool HasResult() const { return m_fit.has_value(); }
    // Percent per degree F or C; 0 without a result.
    double Result() const { return m_result; }
    // The result as the result field shows it, six decimals (the digits alpha60 is listed
    // with); empty without a result.
    std::string ResultText() const;
    // "%/°F" or "%/°C".
    std::string UnitLabel() const;
    // The fit behind the result, when there is one.
    const std::optional<ExpansionFit>& Fit() const { return m_fit; }

private:
    void clearResult();
    // Every sample gone, the lists empty, no result.
    void clearAll();

    Ui& m_ui;
    std::vector<SampleData> m_samples;
    std::vector<EnteredSample> m_entered;
    std::vector<std::string> m_rows;
    std::vector<std::string> m_log;
    std::vector<std::string> m_details;
    std::optional<ExpansionFit> m_fit;
    double m_result = 0.0;
    bool m_resultInCelsius = false;
};

} // namespace velquist
