#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// totals [OUT.txt]: reads the controller's nonresettable totals (products by arm, additives,
// recipes) and writes the three-page listing to OUT.txt, or to standard output without one.
// A file is written only when the read went to its end; a cancelled or failed read leaves an
// existing file as it was (on standard output the rows read so far are shown). A query the
// controller rejected shows its "NOxx" in the listing, is named on standard error, and the
// exit status is 1.
class CmdTotals : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::filesystem::path m_out;
    std::string m_title = "Tarnvale III";
};

} // namespace velquist::cli
