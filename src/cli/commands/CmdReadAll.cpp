#include "commands/CmdReadAll.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "console/ConsoleProgress.h"
#include "document/CTarn3Doc.h"

namespace velquist::cli {

CLI::App* CmdReadAll::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("read-all", "Read every program code of the controller into a .T3X file");
    sub->add_option("out", m_out, "the configuration file to write")->required();
    sub->add_option("--from", m_from, "start from this document: its port, protocol and addresses")
        ->check(CLI::ExistingFile);
    return sub;
}

int CmdReadAll::Run(CliSession& session)
{
    if (!session.CanSaveTo(m_out))
        return ExitCode::Failed;
    auto doc = m_from.empty() ? session.NewDocument() : session.LoadDocument(m_from);
    if (!doc || !session.OpenDocumentPort(*doc))
        return ExitCode::Failed;
    doc->SetTitle(m_out.filename().string());

    ConsoleProgress progress(session.Line());
    ParameterTransfer transfer(*doc, session.Ports(), session.ErrorLog());
    const auto outcome = transfer.ReadAllCommand(progress);
    int status = session.TransferExit(transfer, outcome, *doc, progress, false);
    session.PrintErrorLog();
    // Values read are kept even when some codes were skipped (they keep what the document
    // held); the exit status still tells that the read was not complete.
    const bool keep = status == ExitCode::Ok || (status == ExitCode::Failed && transfer.WalkedToTheEnd());
    if (keep)
        status = session.SaveDocument(*doc, m_out, status);
    return status;
}

} // namespace velquist::cli
