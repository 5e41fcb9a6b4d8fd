#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// read-all OUT.T3X [--from DOC.T3X]: reads every program code of the controller into a
// configuration file. The connection comes from --from's document, else from the command
// line; the file is written only when the whole read succeeded.
class CmdReadAll : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_out;
    std::filesystem::path m_from;
};

} // namespace velquist::cli
