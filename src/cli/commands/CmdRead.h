#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velquist::cli {

// read FILE.T3X DIR [SECTION] [--arm N]: reads one directory or one section of it into a
// configuration file (an existing one keeps its other values and its connection).
class CmdRead : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_file;
    std::string m_directory;
    std::string m_section;
    int m_arm = 1;
    CLI::Option* m_armOption = nullptr;
};

} // namespace velquist::cli
