#pragma once

#include "Definition.h"

#include <vector>

namespace velquist::sim {

// The Config directory: the load-arm layout and the I/O points (pulse inputs and outputs,
// digital inputs and outputs, analog groups).
class ConfigCodes {
public:
    static std::vector<Definition> Build();

    static constexpr int kArms = 6;
    static constexpr int kPulseInputs = 10; // inputs 3..12; 1 and 2 belong to the meters
    static constexpr int kPulseOutputs = 2;
    static constexpr int kDigitalInputs = 23;
    static constexpr int kDigitalOutputs = 38;
    static constexpr int kAnalogGroups = 6;

    static std::vector<std::string> ArmTypes();
    static std::vector<std::string> DigitalInputFunctions();
    static std::vector<std::string> DigitalOutputFunctions();
    static std::vector<std::string> AnalogFunctions();
    static std::vector<std::string> AnalogSignals();
    static std::vector<std::string> PulseInputFunctions();
};

} // namespace velquist::sim
