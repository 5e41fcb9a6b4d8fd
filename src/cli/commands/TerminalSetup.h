#pragma once

#include "console/ConsoleEmulatorHost.h"
#include "terminal/TerminalSession.h"

#include <memory>

namespace velquist {
class CTarn3Doc;
class CommandInterpreter;
} // namespace velquist

namespace velquist::cli {

class CliSession;

// The terminal of `terminal` and `macro`: a configuration made from the connection options
// (arms and their addresses), its port open, and the command interpreter on it.
class TerminalSetup {
public:
    TerminalSetup(CliSession& session, bool waitAtPrompts);
    ~TerminalSetup();

    // Opens the port; false after a message.
    bool Open();
    CommandInterpreter& Terminal() { return *m_terminal; }
    ConsoleEmulatorHost& Host() { return m_host; }
    // Runs the macro lines posted so far, one after another.
    void RunPosted();
    // Closes the terminal (and its log).
    void Close();

private:
    CliSession& m_session;
    TerminalSession m_terminalSession;
    ConsoleEmulatorHost m_host;
    std::unique_ptr<CTarn3Doc> m_doc;
    std::unique_ptr<CommandInterpreter> m_terminal;
};

} // namespace velquist::cli
