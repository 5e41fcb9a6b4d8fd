#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist::cli {

// translation read OUT.LGX: reads the controller's translation into a new file, written only
// when the whole image arrived, matched its CRC and held every literal.
class CmdTransRead : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_out;
};

} // namespace velquist::cli
