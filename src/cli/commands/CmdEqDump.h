#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// eq dump IN.EQX: sends an equation set to the controller; exit status 0 only when the
// controller accepted every packet and the CRC.
class CmdEqDump : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_in;
};

} // namespace velquist::cli
