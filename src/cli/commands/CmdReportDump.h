#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// report dump --report N IN.RPX: sends a report definition to report N (0..4) of the
// controller; exit status 0 only when the controller accepted every packet and the CRC.
class CmdReportDump : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

    // --report N, the index of "Select Report" (read and dump take the same).
    static void AddReportOption(CLI::App& sub, int& report);

private:
    std::filesystem::path m_in;
    int m_report = 0;
};

} // namespace velquist::cli
