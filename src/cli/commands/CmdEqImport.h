#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist::cli {

// eq import TEXT OUT.EQX: an equation set from a text file of equations, one per line as
// eq show prints them. A line that does not validate is named with its line number and
// nothing is written.
class CmdEqImport : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_text;
    std::filesystem::path m_out;
    std::string m_name;
    bool m_disableAll = false;
};

} // namespace velquist::cli
