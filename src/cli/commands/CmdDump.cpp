/*
 * Programs one selected directory or section of a configuration file into the controller. The file
 * is loaded, the selection resolved by SelectionLookup, the document's port opened, and
 * ParameterTransfer run with console progress.
 */
#include "commands/CmdDump.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "SelectionLookup.h"
#include "console/ConsoleProgress.h"
#include "document/CTarn3Doc.h"

namespace velquist::cli {

CLI::App* CmdDump::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("dump", "Program one directory or section of a .T3X file into the controller");
    sub->add_option("file", m_file, "the configuration file")->required()->check(CLI::ExistingFile);
    sub->add_option("directory", m_directory, "e.g. System, \"Arm 3\", \"Meter 2\", Recipe, \"Bay A\"")->required();
    sub->add_option("section", m_section, "a section by name or number, e.g. 200 or \"Recipe 07\" (default all)");
    // The option pointer is kept so that Run can tell an --arm typed on the command line from the
    // default of 1.
    m_armOption = sub->add_option("--arm", m_arm, "the arm 1..6 of a meter or product directory (default 1)")
                      ->check(CLI::Range(1, 6));
    return sub;
}

int CmdDump::Run(CliSession& session)
{
    auto doc = session.LoadDocument(m_file);
    if (!doc)
        return ExitCode::Failed;
    std::string error;
    auto selection = SelectionLookup::Find(*doc, m_directory, m_section,
                                           m_armOption->count() ? std::optional<int>(m_arm) : std::nullopt, error);
    // An unresolvable selection is a usage error, caught before any port is opened.
    if (!selection) {
        session.Error(error);
        return ExitCode::Usage;
    }
    if (!session.OpenDocumentPort(*doc))
        return ExitCode::Failed;

    ConsoleProgress progress(session.Line());
    ParameterTransfer transfer(*doc, session.Ports(), session.ErrorLog());
    const auto outcome = transfer.DumpSelection(*selection, progress);
    session.PrintErrorLog();
    return session.TransferExit(transfer, outcome, *doc, progress, true);
}

} // namespace velquist::cli
