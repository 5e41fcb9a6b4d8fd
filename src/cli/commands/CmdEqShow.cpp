/*
 * Opens an equation set file with the definitions folder's catalogue and prints EquationListing's
 * lines for it on standard output, one per line.
 */
#include "commands/CmdEqShow.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/EqSupport.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationListing.h"
#include "model/DataItemCatalogue.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdEqShow::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("show", "Print the equations of an .EQX file, one per line");
    sub->add_option("file", m_file, "the equation set file")->required()->check(CLI::ExistingFile);
    return sub;
}

int CmdEqShow::Run(CliSession& session)
{
    DataItemCatalogue catalogue;
    EqSupport::LoadCatalogue(session, catalogue);
    // The catalogue is loaded first because Open is given it. A file that cannot be opened exits
    // Failed with nothing printed.
    auto doc = EqSupport::Open(session, m_file, catalogue);
    if (!doc)
        return ExitCode::Failed;
    for (const std::string& line : EquationListing::Show(*doc))
        std::cout << line << "\n";
    std::cout.flush();
    return ExitCode::Ok;
}

} // namespace velquist::cli
