#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist::cli {

// show FILE.T3X [DIR] [--arm N]: prints the listing of a configuration file's values, as
// the desktop program prints it (settings "ParamPrint" of the settings file). show FILE.T3X
// --csv prints every value the file holds as comma-separated rows instead.
class CmdShow : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_file;
    std::string m_directory;
    int m_arm = 1;
    CLI::Option* m_armOption = nullptr;
    bool m_csv = false;
};

} // namespace velquist::cli
