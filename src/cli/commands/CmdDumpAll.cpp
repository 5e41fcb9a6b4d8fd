#include "commands/CmdDumpAll.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "console/ConsoleProgress.h"
#include "document/CTarn3Doc.h"

namespace velquist::cli {

CLI::App* CmdDumpAll::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("dump-all", "Program every value of a .T3X file into the controller");
    sub->add_option("in", m_in, "the configuration file to send")->required()->check(CLI::ExistingFile);
    return sub;
}

int CmdDumpAll::Run(CliSession& session)
{
    auto doc = session.LoadDocument(m_in);
    if (!doc || !session.OpenDocumentPort(*doc))
        return ExitCode::Failed;

    ConsoleProgress progress(session.Line());
    ParameterTransfer transfer(*doc, session.Ports(), session.ErrorLog());
    const auto outcome = transfer.DumpAllCommand(progress);
    session.PrintErrorLog();
    return session.TransferExit(transfer, outcome, *doc, progress, true);
}

} // namespace velquist::cli
