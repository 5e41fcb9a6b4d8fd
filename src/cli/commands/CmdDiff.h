#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// diff A.T3X B.T3X [--all]: the codes whose value or security level differs between two
// configuration files, one line each, grouped by directory and section; --all lists the
// equal codes too. The counts go to standard error. Exit 0 when the files hold the same
// values, 1 when they differ (as diff does), 2 when a file cannot be loaded.
class CmdDiff : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_first;
    std::filesystem::path m_second;
    bool m_all = false;
};

} // namespace velquist::cli
