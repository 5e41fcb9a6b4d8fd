#pragma once

#include "CliCommand.h"

#include <string>

namespace velquist::cli {

// report check-format TYPE FORMAT: checks a report entry's format as the item dialog does,
// for a data item of data type TYPE, and prints the code and its text ("5 - Type specifier
// does not match item data type"); exit 2 when the format is refused.
class CmdReportCheckFormat : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    int m_type = 0;
    std::string m_format;
};

} // namespace velquist::cli
