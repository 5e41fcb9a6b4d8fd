#pragma once

#include "CliCommand.h"

namespace velquist::cli {

// terminal: the terminal emulator on standard input and output. Each input line is typed into
// the command line (the first seven characters upper-cased, shorter than two ignored) and
// executed at arm 1's address; the transcript goes to standard output. EXIT or the end of
// the input ends it. Exit status 0, 2 when the port cannot be used, 130 after Ctrl+C.
class CmdTerminal : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;
};

} // namespace velquist::cli
