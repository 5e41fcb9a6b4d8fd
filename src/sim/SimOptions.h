#pragma once

#include "ControllerSettings.h"
#include "FaultSettings.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::sim {

// The simulator's command line: the controllers on the line, how they present themselves,
// the faults to inject and where to publish the line.
class SimOptions {
public:
    // Parses the command line. Returns the exit code when the program is to end at once
    // (--help, --version, a bad option), none when it is to run.
    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    const std::vector<ControllerSettings>& controllers() const { return m_controllers; }
    const FaultSettings& faults() const { return m_faults; }
    const std::string& link() const { return m_link; }
    // The state file of the controllers' values; empty when the values live for the run only.
    const std::string& stateFile() const { return m_stateFile; }
    bool verbose() const { return m_verbose; }

    // "1,2,3": line addresses 1..99, arm 1 first. False with `error` set when malformed.
    static bool ParseAddresses(std::string_view text, std::vector<int>& addresses, std::string& error);

private:
    // Turns the parsed texts into controller settings; false with `error` set.
    bool Resolve(const std::string& addresses, const std::vector<std::string>& more, const std::string& revision,
                 const std::string& signature, std::string& error);

    std::vector<ControllerSettings> m_controllers;
    FaultSettings m_faults;
    std::string m_link;
    std::string m_stateFile;
    bool m_verbose = false;
    bool m_displayTerminal = false;
    bool m_locked = false;
    bool m_badImageCrc = false;
    bool m_twoLineDisplay = false;
    std::string m_refuseInteractive;
};

} // namespace velquist::sim
