#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist::cli {

// translation new OUT.LGX: a new translation, every text empty.
class CmdTransNew : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_out;
    std::string m_name = "New Translation";
    int m_characterSet = 0;
};

} // namespace velquist::cli
