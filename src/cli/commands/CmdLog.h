#pragma once

#include "CliCommand.h"
#include "retrieval/LogKind.h"

#include <cstdint>
#include <filesystem>

namespace velquist::cli {

// log transactions|events|audit [--from N --to N] [--csv] OUT.txt: reads one of the
// controller's logs, newest entry first, into a text file (the transaction log also as CSV).
// The arms and bays whose transactions are read come from --config FILE.T3X; without it
// the arm at the base address is read.
class CmdLog : public CliCommand {
public:
    explicit CmdLog(LogKind::Id kind) : m_kind(kind) {}

    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    LogKind::Id m_kind;
    std::filesystem::path m_out;
    std::filesystem::path m_config;
    std::uint32_t m_from = 0;
    std::uint32_t m_to = 0;
    CLI::Option* m_fromOption = nullptr;
    CLI::Option* m_toOption = nullptr;
    bool m_csv = false;
};

} // namespace velquist::cli
