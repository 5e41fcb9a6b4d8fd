#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist::cli {

// translation import IN.po OUT.LGX: a translation from a PO file (as export writes it); a file
// the reader refuses writes nothing.
class CmdTransImport : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_po;
    std::filesystem::path m_out;
};

} // namespace velquist::cli
