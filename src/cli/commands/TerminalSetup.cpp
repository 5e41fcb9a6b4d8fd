/*
 * Sets up a terminal for the console: Open gets a document from the session, opens its port and
 * builds the command interpreter on it, and RunPosted depends on that interpreter, so Open must
 * have succeeded first, while Close does nothing without one.
 */
#include "commands/TerminalSetup.h"

#include "CliSession.h"
#include "document/CTarn3Doc.h"
#include "terminal/CommandInterpreter.h"

namespace velquist::cli {

TerminalSetup::TerminalSetup(CliSession& session, bool waitAtPrompts)
    : m_session(session), m_host(session.Line(), waitAtPrompts)
{
}

TerminalSetup::~TerminalSetup() = default;

bool TerminalSetup::Open()
{
    m_doc = m_session.NewDocument(false);
    if (!m_doc || !m_session.OpenDocumentPort(*m_doc))
        return false;
    m_terminal =
        std::make_unique<CommandInterpreter>(*m_doc, m_session.Ports(), m_terminalSession, m_session.Ui(), m_host);
    return true;
}

void TerminalSetup::RunPosted()
{
    while (m_host.TakePosted())
        m_terminal->ExecuteCommand();
}

void TerminalSetup::Close()
{
    if (m_terminal)
        m_terminal->Close();
}

} // namespace velquist::cli
