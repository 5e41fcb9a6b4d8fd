/*
 * Sends every value of a configuration file to the controller with ParameterTransfer. With
 * --verify, the same loaded document then goes to CmdVerify::VerifyFile.
 */
#include "commands/CmdDumpAll.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/CmdVerify.h"
#include "console/ConsoleProgress.h"
#include "document/CTarn3Doc.h"

namespace velquist::cli {

CLI::App* CmdDumpAll::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("dump-all", "Program every value of a .T3X file into the controller");
    sub->add_option("in", m_in, "the configuration file to send")->required()->check(CLI::ExistingFile);
    sub->add_flag("--verify", m_verify, "read the controller back after a complete dump and compare");
    return sub;
}

int CmdDumpAll::Run(CliSession& session)
{
    auto doc = session.LoadDocument(m_in);
    // The port is opened only when the file loaded, and either failure exits Failed.
    if (!doc || !session.OpenDocumentPort(*doc))
        return ExitCode::Failed;

    ConsoleProgress progress(session.Line());
    // The transfer is given the session's error log, which PrintErrorLog shows once the dump has
    // ended.
    ParameterTransfer transfer(*doc, session.Ports(), session.ErrorLog());
    const auto outcome = transfer.DumpAllCommand(progress);
    session.PrintErrorLog();
    const int status = session.TransferExit(transfer, outcome, *doc, progress, true);
    if (!m_verify || status != ExitCode::Ok)
        return status; // nothing to verify after a dump that did not complete
    return CmdVerify::VerifyFile(session, *doc, m_in, false);
}

} // namespace velquist::cli
