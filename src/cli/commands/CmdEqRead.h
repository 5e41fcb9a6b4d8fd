#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// eq read OUT.EQX: reads the controller's equation set into a new .EQX file, written only
// when the whole set arrived and matched its CRC.
class CmdEqRead : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_out;
};

} // namespace velquist::cli
