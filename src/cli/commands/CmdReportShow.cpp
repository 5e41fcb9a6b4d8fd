/*
 * Prints an .RPX report definition without any connection. The catalogue is loaded, the file is
 * opened as a report and checked with dynamic_cast, and each line from ReportListing::Show is
 * written on its own line.
 */
#include "commands/CmdReportShow.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/EqSupport.h"
#include "document/DocumentKinds.h"
#include "model/DataItemCatalogue.h"
#include "reports/CReport.h"
#include "reports/ReportListing.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdReportShow::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("show", "Print a report definition (.RPX): its sample printout and its entries");
    sub->add_option("file", m_file, "the report definition file")->required()->check(CLI::ExistingFile);
    return sub;
}

int CmdReportShow::Run(CliSession& session)
{
    DataItemCatalogue catalogue;
    EqSupport::LoadCatalogue(session, catalogue, "reports");
    auto opened = session.OpenDocument(m_file, DocumentKinds::kReport);
    if (!opened)
        return ExitCode::Failed;
    // The dynamic_cast catches a file that opened as another kind of document; the message names
    // the report extension from DocumentKinds.
    auto* report = dynamic_cast<CReport*>(opened.get());
    if (!report) {
        session.Error(m_file.string() + " is not a report definition (" +
                      std::string(DocumentKinds::Named(DocumentKinds::kReport)->extension) + ")");
        return ExitCode::Failed;
    }
    // The catalogue is attached before the listing is built, so entries can be shown by their data
    // items.
    report->SetCatalogue(&catalogue);
    for (const std::string& line : ReportListing::Show(*report))
        std::cout << line << "\n";
    std::cout.flush();
    return ExitCode::Ok;
}

} // namespace velquist::cli
