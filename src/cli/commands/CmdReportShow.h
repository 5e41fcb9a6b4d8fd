#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// report show FILE.RPX: the title and page size, the sample printout (every entry's text at
// its place), then one line per entry.
class CmdReportShow : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_file;
};

} // namespace velquist::cli
