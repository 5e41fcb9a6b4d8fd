#pragma once

#include "CliCommand.h"

#include <string>

namespace velquist::cli {

// macro FILE.MAC [--yes]: runs a macro file to its end, the transcript on standard output.
// PROMPT waits for Enter unless --yes. Exit status 0 when the macro completed with every line
// done, 1 when a macro could not run or a line failed (named on standard error), 2 when the
// port cannot be used, 130 when cancelled with Ctrl+C.
class CmdMacro : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::string m_file;
    bool m_yes = false;
};

} // namespace velquist::cli
