#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// report read --report N OUT.RPX: reads report N (0..4) of the controller into a new .RPX
// file, written only when the whole report arrived, matched its CRC and every data item in it
// is known to PARAM.DAT.
class CmdReportRead : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_out;
    int m_report = 0;
};

} // namespace velquist::cli
