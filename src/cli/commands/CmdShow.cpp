/*
 * Prints a configuration file without any connection, in one of three ways. --csv writes every
 * value through ConfigurationCsv. With no directory, every page of the parameter listing is
 * printed; with one, only that directory's pages are printed. Both listings use the options from
 * the settings. --csv excludes the directory and --arm at parse time.
 */
#include "commands/CmdShow.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "SelectionLookup.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "transfer/ParameterListing.h"
#include "views/ConfigurationCsv.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdShow::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("show", "Print the values of a .T3X file");
    sub->add_option("file", m_file, "the configuration file")->required()->check(CLI::ExistingFile);
    auto* directory = sub->add_option("directory", m_directory, "only this directory, e.g. System or \"Meter 2\"");
    m_armOption = sub->add_option("--arm", m_arm, "the arm 1..6 of a meter or product directory (default 1)")
                      ->check(CLI::Range(1, 6));
    sub->add_flag("--csv", m_csv,
                  "every value as comma-separated rows: directory, arm, meter, product, code, name, value, level")
        ->excludes(directory)
        ->excludes(m_armOption);
    return sub;
}

int CmdShow::Run(CliSession& session)
{
    auto doc = session.LoadDocument(m_file);
    if (!doc)
        return ExitCode::Failed;
    // The CSV path returns before the settings are read, so the ParamPrint options never affect
    // it.
    if (m_csv) {
        std::cout << ConfigurationCsv::Of(*doc);
        std::cout.flush();
        return ExitCode::Ok;
    }
    const auto options = ParameterListing::OptionsFromSettings(session.Settings());
    std::vector<ParameterListing::Page> pages;
    if (m_directory.empty()) {
        pages = ParameterListing::PrintAll(*doc, options);
    } else {
        std::string error;
        // Only the directory is looked up; the empty braces pass no section.
        auto selection = SelectionLookup::Find(*doc, m_directory, {},
                                               m_armOption->count() ? std::optional<int>(m_arm) : std::nullopt, error);
        if (!selection) {
            session.Error(error);
            return ExitCode::Usage;
        }
        // An arm from the selection below 0 is raised to 0 before printing, while an arm of 2
        // passes through as 2.
        pages = ParameterListing::PrintDirectory(*doc, *selection->directory, std::max(selection->arm, 0), options);
    }
    // The listing's heading joins the title and the description with " - ".
    std::cout << ParameterListing::ToText(pages, doc->Title() + " - " + doc->Description());
    std::cout.flush();
    return ExitCode::Ok;
}

} // namespace velquist::cli
