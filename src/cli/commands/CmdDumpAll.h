#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// dump-all IN.T3X [--verify]: programs every value of a configuration file into the
// controller; with --verify, after a complete dump, reads it back and compares as verify does.
class CmdDumpAll : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_in;
    bool m_verify = false;
};

} // namespace velquist::cli
