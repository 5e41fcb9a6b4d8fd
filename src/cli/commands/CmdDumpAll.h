#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// dump-all IN.T3X: programs every value of a configuration file into the controller.
class CmdDumpAll : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_in;
};

} // namespace velquist::cli
