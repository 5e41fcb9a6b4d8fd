#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist::cli {

// translation show FILE.LGX: every literal's translation, one a line: its number, a tab and
// the text (a line feed shown as \n, a backslash as \\), in UTF-8.
class CmdTransShow : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_file;
};

} // namespace velquist::cli
