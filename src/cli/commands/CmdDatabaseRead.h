#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// database read OUT.3DB: reads the controller's driver database into a new .3DB file, written
// only when the whole image arrived and matched its CRC.
class CmdDatabaseRead : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_out;
};

} // namespace velquist::cli
