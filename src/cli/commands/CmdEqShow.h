#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// eq show FILE.EQX: one line per equation, "NNN  " and its display text ("?" for a line that
// does not validate), in the form eq import reads back.
class CmdEqShow : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_file;
};

} // namespace velquist::cli
