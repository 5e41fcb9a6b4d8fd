#pragma once

#include <CLI/CLI.hpp>

namespace velquist::cli {

class CliSession;

// One command of the program (send, identify, read-all ...): it adds its name, arguments
// and options to the command line, and runs when the command line names it.
class CliCommand {
public:
    virtual ~CliCommand() = default;

    // Adds the command under `parent`; returns its part of the command line.
    virtual CLI::App* Register(CLI::App& parent) = 0;
    // Returns the exit status (ExitCode).
    virtual int Run(CliSession& session) = 0;
};

} // namespace velquist::cli
