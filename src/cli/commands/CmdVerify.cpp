#include "commands/CmdVerify.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "console/ConsoleProgress.h"
#include "document/CTarn3Doc.h"
#include "transfer/DeviceConnection.h"
#include "views/ConfigComparison.h"

#include <iostream>

namespace velquist::cli {

namespace {

constexpr const char* kControllerName = "the controller";

} // namespace

CLI::App* CmdVerify::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("verify", "Read the controller and compare it with a .T3X file");
    sub->add_option("file", m_file, "the configuration file")->required()->check(CLI::ExistingFile);
    sub->add_flag("--all", m_all, "list the equal codes too");
    return sub;
}

int CmdVerify::Run(CliSession& session)
{
    auto fileDoc = session.LoadDocument(m_file);
    if (!fileDoc)
        return ExitCode::Failed;
    return VerifyFile(session, *fileDoc, m_file, m_all);
}

int CmdVerify::VerifyFile(CliSession& session, const CTarn3Doc& fileDoc, const std::filesystem::path& file, bool all)
{
    // The controller is read into a second document with the file's connection and no values,
    // so that nothing of the file can pass for something the controller holds.
    auto live = session.LoadDocument(file);
    if (!live || !session.OpenDocumentPort(*live))
        return ExitCode::Failed;
    ConfigComparison::ClearValues(*live);

    ConsoleProgress progress(session.Line());
    ParameterTransfer transfer(*live, session.Ports(), session.ErrorLog());
    const auto outcome = transfer.ReadAllCommand(progress);
    int status = session.TransferExit(transfer, outcome, *live, progress, false);
    session.PrintErrorLog();
    // A read that found the controller accepting programming left it in program mode, which a
    // read-all ends when it saves; nothing is saved here, so it ends now.
    if (!DeviceConnection(*live, session.Ports()).EndProgrammingAfterSave()) {
        session.Line().Print("Warning: the controller may still be in program mode");
        if (status == ExitCode::Ok)
            status = ExitCode::Failed;
    }
    if (status == ExitCode::Cancelled)
        return status;
    if (status != ExitCode::Ok) {
        // A refused or incomplete read tells nothing certain about the controller.
        session.Error("the controller could not be read completely: nothing compared");
        return ExitCode::Failed;
    }
    return Report(session, ConfigComparison::Compare(fileDoc, *live), file.filename().string(), kControllerName, all);
}

int CmdVerify::Report(CliSession& session, const ConfigComparison& comparison, const std::string& firstName,
                      const std::string& secondName, bool all)
{
    std::cout << comparison.ToText(all);
    std::cout.flush();
    session.Line().Print(comparison.SummaryText(firstName, secondName));
    return comparison.Equal() ? ExitCode::Ok : ExitCode::Different;
}

} // namespace velquist::cli
