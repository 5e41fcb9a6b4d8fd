/*
 * Reads the nonresettable totals and writes their listing to a file or to standard output. The
 * port is opened on a new document titled by --title, and DeviceAnswers is checked before reading.
 * The outcome, the failure text and the rejections set the exit status. Standard output gets the
 * listing even after a partial read, while a file is written only after a complete one.
 */
#include "commands/CmdTotals.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "console/ConsoleProgress.h"
#include "document/CTarn3Doc.h"
#include "platform/FileIo.h"
#include "retrieval/TotalsListing.h"
#include "retrieval/TotalsReader.h"

#include <ctime>
#include <iostream>

namespace velquist::cli {

CLI::App* CmdTotals::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("totals", "Read the nonresettable totals and write their listing");
    sub->add_option("out", m_out, "the text file to write (standard output without one)");
    sub->add_option("--title", m_title, "the name in the listing's title lines")->capture_default_str();
    return sub;
}

int CmdTotals::Run(CliSession& session)
{
    // The output path is checked only when one is given.
    if (!m_out.empty() && !session.CanSaveTo(m_out))
        return ExitCode::Failed;
    auto doc = session.NewDocument(false);
    if (!doc || !session.OpenDocumentPort(*doc))
        return ExitCode::Failed;
    doc->SetTitle(m_title);
    // A device that does not answer ends the command before any progress is created.
    if (!TotalsReader::DeviceAnswers(*doc, session.Ports()))
        return ExitCode::Failed;

    ConsoleProgress progress(session.Line());
    TotalsReader reader(*doc, session.Ports());
    const TransferOutcome outcome = reader.Read(progress);
    progress.Hide();
    int status = session.TransferExit(outcome, *doc, progress, false);
    if (outcome == TransferOutcome::Failed)
        session.Error(reader.Status());
    for (const std::string& rejection : reader.Rejections())
        session.Error("rejected: " + rejection);
    // Rejections turn only a successful status into Rejected; a failed transfer keeps its own
    // status.
    if (status == ExitCode::Ok && !reader.Rejections().empty())
        status = ExitCode::Rejected;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The listing is dated with the local time taken after the read ends, using the POSIX
    // localtime_r.
    localtime_r(&now, &local);
    const std::string text = TotalsListing::ToText(TotalsListing::Pages(reader.Lists(), doc->Title(), local));
    if (m_out.empty()) {
        std::cout << text << std::flush;
        return status;
    }
    if (outcome != TransferOutcome::Complete) {
        session.Error(m_out.string() + " not written: the read did not finish");
        return status;
    }
    std::string error;
    // The text's bytes are viewed as uint8_t without copying, for the span WriteAtomically takes.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!FileIo::WriteAtomically(m_out, std::span(bytes, text.size()), &error)) {
        session.Error("cannot write " + m_out.string() + ": " + error);
        return ExitCode::Failed;
    }
    return status;
}

} // namespace velquist::cli
