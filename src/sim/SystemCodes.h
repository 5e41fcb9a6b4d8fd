#pragma once

#include "Definition.h"

#include <string>
#include <vector>

namespace velquist::sim {

// The System directory: site settings, security, alarms, communications and the additive
// injectors. Its codes below 100 (the additive pattern 098) are asked for last.
class SystemCodes {
public:
    static std::vector<Definition> Build();

    static constexpr int kInjectors = 24;
    static constexpr int kFirstAlarm = 602;
    static constexpr int kLastAlarm = 685;
    // Codes whose security levels are fixed.
    static bool FixedLevel(int code) { return code >= 156 && code <= 158; }

    static std::vector<std::string> SystemAlarms(); // 602 on, one code each
    static std::vector<std::string> InjectorTypes();
};

} // namespace velquist::sim
