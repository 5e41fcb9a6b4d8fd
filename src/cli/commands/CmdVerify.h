#pragma once

#include "CliCommand.h"

#include <filesystem>
#include <string>

namespace velquist {
class ConfigComparison;
class CTarn3Doc;
} // namespace velquist

namespace velquist::cli {

// verify FILE.T3X [--all]: reads every program code of the controller (as read-all does, into
// memory only; the file is never written) and compares it with the file, as diff does. Exit 0
// when the controller holds the file's values, 1 when they differ, 2 when the read did not
// complete (a read that failed never counts as equal), 130 when cancelled.
class CmdVerify : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

    // Reads the controller of the document loaded from `file` and compares; dump-all --verify
    // uses it after a dump.
    static int VerifyFile(CliSession& session, const CTarn3Doc& fileDoc, const std::filesystem::path& file, bool all);
    // Prints the differences (stdout) and the counts (stderr); the exit status of a comparison.
    static int Report(CliSession& session, const ConfigComparison& comparison, const std::string& firstName,
                      const std::string& secondName, bool all);

private:
    std::filesystem::path m_file;
    bool m_all = false;
};

} // namespace velquist::cli
