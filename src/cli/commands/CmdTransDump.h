#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist::cli {

// translation dump IN.LGX: sends a translation to the controller.
class CmdTransDump : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_in;
};

} // namespace velquist::cli
