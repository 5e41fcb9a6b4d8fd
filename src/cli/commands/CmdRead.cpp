/*
 * Reads one directory, or one section of it, from the controller into a configuration file. The
 * file is loaded when it exists and created otherwise. SelectionLookup resolves the directory and
 * section before the port is opened, and ParameterTransfer reads the selection. The file is saved
 * after a complete read, or after a failed one that still walked to the end.
 */
#include "commands/CmdRead.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "SelectionLookup.h"
#include "console/ConsoleProgress.h"
#include "document/CTarn3Doc.h"

namespace velquist::cli {

CLI::App* CmdRead::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("read", "Read one directory or section into a .T3X file (created when missing)");
    sub->add_option("file", m_file, "the configuration file")->required();
    sub->add_option("directory", m_directory, "e.g. System, \"Arm 3\", \"Meter 2\", Recipe, \"Bay A\"")->required();
    sub->add_option("section", m_section, "a section by name or number, e.g. 200 or \"Recipe 07\" (default all)");
    m_armOption = sub->add_option("--arm", m_arm, "the arm 1..6 of a meter or product directory (default 1)")
                      ->check(CLI::Range(1, 6));
    return sub;
}

int CmdRead::Run(CliSession& session)
{
    // The target is checked first, since the same file is both the starting document and the
    // destination.
    if (!session.CanSaveTo(m_file))
        return ExitCode::Failed;
    std::error_code ec;
    const bool exists = std::filesystem::exists(m_file, ec);
    auto doc = exists ? session.LoadDocument(m_file) : session.NewDocument();
    if (!doc)
        return ExitCode::Failed;
    // Only a new document gets the file's name as its title; an existing one keeps its own.
    if (!exists)
        doc->SetTitle(m_file.filename().string());
    std::string error;
    auto selection = SelectionLookup::Find(*doc, m_directory, m_section,
                                           m_armOption->count() ? std::optional<int>(m_arm) : std::nullopt, error);
    if (!selection) {
        session.Error(error);
        // An unknown directory or section is a usage error, found before any port is opened.
        return ExitCode::Usage;
    }
    if (!session.OpenDocumentPort(*doc))
        return ExitCode::Failed;

    ConsoleProgress progress(session.Line());
    ParameterTransfer transfer(*doc, session.Ports(), session.ErrorLog());
    const auto outcome = transfer.ReadSelection(*selection, progress);
    int status = session.TransferExit(transfer, outcome, *doc, progress, false);
    session.PrintErrorLog();
    // Values read are kept even when some codes were skipped (they keep what the document
    // held); the exit status still tells that the read was not complete.
    const bool keep = status == ExitCode::Ok || (status == ExitCode::Failed && transfer.WalkedToTheEnd());
    if (keep)
        status = session.SaveDocument(*doc, m_file, status);
    return status;
}

} // namespace velquist::cli
