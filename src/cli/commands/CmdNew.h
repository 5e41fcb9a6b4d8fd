#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// new --answers FILE.json OUT.T3X: builds a new configuration from the new-configuration
// wizard's answers in a JSON file, as the wizard's Finish does, and prints which channel got
// which function. Answers the wizard would refuse give its message and exit 2.
class CmdNew : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_answers;
    std::filesystem::path m_out;
};

} // namespace velquist::cli
