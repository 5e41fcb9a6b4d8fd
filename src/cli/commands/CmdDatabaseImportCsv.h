#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// database import-csv IN.csv OUT.3DB: makes a driver database from a spreadsheet's CSV file;
// the rows the record dialog would refuse are named and left out.
class CmdDatabaseImportCsv : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_csv;
    std::filesystem::path m_out;
};

} // namespace velquist::cli
