#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// database show FILE.3DB: prints the records as the database window lists them.
class CmdDatabaseShow : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_file;
};

} // namespace velquist::cli
