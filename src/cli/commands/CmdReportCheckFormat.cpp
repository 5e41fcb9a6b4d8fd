/*
 * Checks a format string against a data type without any connection. ValidateFormat gives a code,
 * the code and its text from CodeTexts are printed, and only ReportFormat::Ok exits with success.
 */
#include "commands/CmdReportCheckFormat.h"

#include "ExitCode.h"
#include "reports/ReportFormat.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdReportCheckFormat::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("check-format", "Check a report entry's format string for a data type");
    sub->add_option("type", m_type,
                    "the data item's data type: 0 text, 1 6 9 character or integer, 2 7 integer, 3 8 long integer, "
                    "4 5 floating point")
        ->required()
        ->check(CLI::Range(0, 255));
    sub->add_option("format", m_format, "the format, e.g. \"%8.2f\"")->required();
    return sub;
}

int CmdReportCheckFormat::Run(CliSession&)
{
    const int code = ReportFormat::ValidateFormat(m_type, m_format);
    // The code indexes CodeTexts directly, so every code ValidateFormat returns needs an entry
    // there.
    std::cout << code << " - " << ReportFormat::CodeTexts()[std::size_t(code)] << "\n";
    std::cout.flush();
    return code == ReportFormat::Ok ? ExitCode::Ok : ExitCode::Failed;
}

} // namespace velquist::cli
