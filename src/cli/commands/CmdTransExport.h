#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist::cli {

// translation export FILE.LGX OUT.po: the translation as a gettext PO file for translators.
class CmdTransExport : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_file;
    std::filesystem::path m_out;
};

} // namespace velquist::cli
