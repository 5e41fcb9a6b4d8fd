/*
 * Runs a macro through the terminal's interpreter as if PLAY had been typed, then maps the result
 * to an exit status. An abort or Ctrl+C is checked first, then any failed line, and only then
 * success. TerminalSetup opens the port and the interpreter, and Close runs before any counter is
 * read.
 */
#include "commands/CmdMacro.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/TerminalSetup.h"
#include "console/InterruptFlag.h"
#include "terminal/CommandInterpreter.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdMacro::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("macro", "Run a macro file (.MAC) to its end, the transcript on standard output");
    sub->add_option("file", m_file, "the macro file (\".MAC\" is added to a name without a dot)")->required();
    sub->add_flag("--yes", m_yes, "answer PROMPT lines at once instead of waiting for Enter");
    return sub;
}

int CmdMacro::Run(CliSession& session)
{
    // The second argument is !m_yes, so without --yes the setup waits for Enter at PROMPT lines.
    TerminalSetup setup(session, !m_yes);
    if (!setup.Open())
        return ExitCode::Failed;
    CommandInterpreter& terminal = setup.Terminal();
    // As a macro line: the name is taken as it stands, not through the typing rules.
    terminal.m_command = "PLAY " + m_file;
    terminal.ExecuteCommand();
    // RunPosted processes what the PLAY command posted before the setup is closed; Aborted and
    // Failures are read only after both.
    setup.RunPosted();
    setup.Close();

    if (terminal.Aborted() || InterruptFlag::Raised()) {
        session.Line().Print("Macro aborted by user");
        return ExitCode::Cancelled;
    }
    if (terminal.Failures() > 0) {
        session.Error("macro ended with " + std::to_string(terminal.Failures()) +
                      " failed line(s): see the transcript and the messages above");
        return ExitCode::Rejected;
    }
    session.Line().Print("Macro complete");
    return ExitCode::Ok;
}

} // namespace velquist::cli
