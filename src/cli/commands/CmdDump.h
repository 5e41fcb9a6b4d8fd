#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist::cli {

// dump FILE.T3X DIR [SECTION] [--arm N]: programs one directory or one section of a
// configuration file into the controller.
class CmdDump : public CliCommand {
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
