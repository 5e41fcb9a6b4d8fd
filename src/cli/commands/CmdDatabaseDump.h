#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// database dump IN.3DB: sends a driver database to the controller.
class CmdDatabaseDump : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_in;
};

} // namespace velquist::cli
