/*
 * Opens a file as a driver database and prints DatabaseListing's lines for it on standard output,
 * one per line.
 */
#include "commands/CmdDatabaseShow.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "database/CDatabase.h"
#include "database/DatabaseListing.h"
#include "document/DocumentKinds.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdDatabaseShow::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("show", "Print the cards of a .3DB driver database, one per line");
    sub->add_option("file", m_file, "the driver database file")->required()->check(CLI::ExistingFile);
    return sub;
}

int CmdDatabaseShow::Run(CliSession& session)
{
    auto doc = session.OpenDocument(m_file, DocumentKinds::kDatabase);
    auto* db = dynamic_cast<CDatabase*>(doc.get());
    // A null document gets no message here, while a document of another kind is named as not being
    // a driver database. Both cases exit Failed before anything is printed.
    if (!db) {
        if (doc)
            session.Error(m_file.string() + " is not a driver database");
        return ExitCode::Failed;
    }
    for (const std::string& line : DatabaseListing::Show(*db))
        std::cout << line << "\n";
    std::cout.flush();
    return ExitCode::Ok;
}

} // namespace velquist::cli
