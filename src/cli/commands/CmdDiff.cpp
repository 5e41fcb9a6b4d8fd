/*
 * Loads two configuration files and hands their comparison to CmdVerify::Report, which prints it
 * and returns the exit status. The two sides are labelled by file name only, not full path.
 */
#include "commands/CmdDiff.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/CmdVerify.h"
#include "document/CTarn3Doc.h"
#include "views/ConfigComparison.h"

namespace velquist::cli {

CLI::App* CmdDiff::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("diff", "Compare the values of two .T3X files");
    sub->add_option("first", m_first, "the first configuration file")->required()->check(CLI::ExistingFile);
    sub->add_option("second", m_second, "the second configuration file")->required()->check(CLI::ExistingFile);
    sub->add_flag("--all", m_all, "list the equal codes too");
    return sub;
}

int CmdDiff::Run(CliSession& session)
{
    auto first = session.LoadDocument(m_first);
    // Each load failure exits Failed before any comparison, and the second file is not loaded when
    // the first fails.
    if (!first)
        return ExitCode::Failed;
    auto second = session.LoadDocument(m_second);
    if (!second)
        return ExitCode::Failed;
    return CmdVerify::Report(session, ConfigComparison::Compare(*first, *second), m_first.filename().string(),
                             m_second.filename().string(), m_all);
}

} // namespace velquist::cli
