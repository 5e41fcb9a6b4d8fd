/*
 * Feeds standard input into the terminal's command line, one line at a time. It stops when the
 * host closes, when Ctrl+C is raised or when input ends. Each line is typed, and posted work is
 * run before the next line is read.
 */
#include "commands/CmdTerminal.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/TerminalSetup.h"
#include "console/InterruptFlag.h"
#include "terminal/CommandInterpreter.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdTerminal::Register(CLI::App& parent)
{
    return parent.add_subcommand("terminal", "Terminal emulator: command lines from standard input, the transcript "
                                             "on standard output");
}

int CmdTerminal::Run(CliSession& session)
{
    TerminalSetup setup(session, false);
    if (!setup.Open())
        return ExitCode::Failed;
    std::string line;
    while (!setup.Host().Closed() && !InterruptFlag::Raised() && std::getline(std::cin, line)) {
        // A trailing carriage return from CRLF input is dropped so it never reaches TypeLine.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        setup.Terminal().TypeLine(line);
        setup.RunPosted();
    }
    setup.Close();
    return InterruptFlag::Raised() ? ExitCode::Cancelled : ExitCode::Ok;
}

} // namespace velquist::cli
