/*
 * Registers one subcommand per log kind and runs its download. Register names the subcommand after
 * m_kind and adds --csv and --config only for the transaction log. Run checks the range and the
 * output path, builds a document (loaded from --config or new), opens its port, then hands the
 * options to LogDownload. The exit status comes from the session's TransferExit, and the count of
 * entries is printed whenever the download produced a file, even after a failed transfer.
 */
#include "commands/CmdLog.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "console/ConsoleProgress.h"
#include "document/CTarn3Doc.h"
#include "retrieval/LogDownload.h"

namespace velquist::cli {

namespace {

// Maps each kind to its subcommand name; the empty string after the switch is returned only for a
// value outside the three enumerators.
const char* nameOf(LogKind::Id kind)
{
    switch (kind) {
    case LogKind::Transactions: return "transactions";
    case LogKind::Events: return "events";
    case LogKind::Audit: return "audit";
    }
    return "";
}

const char* descriptionOf(LogKind::Id kind)
{
    switch (kind) {
    case LogKind::Transactions: return "Read the transaction log (transactions, batches, bay totals) into a file";
    case LogKind::Events: return "Read the event log into a file";
    case LogKind::Audit: return "Read the audit trail log into a file";
    }
    return "";
}

} // namespace

CLI::App* CmdLog::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand(nameOf(m_kind), descriptionOf(m_kind));
    sub->add_option("out", m_out, "the text file to write (replaced when the download ends)")->required();
    // The Option pointers are kept so Run can tell a given --from 0 from an absent one, since
    // m_from also defaults to 0.
    m_fromOption = sub->add_option("--from", m_from, "the lowest sequence number to read");
    m_toOption = sub->add_option("--to", m_to, "the highest sequence number to read");
    if (m_kind == LogKind::Transactions) {
        sub->add_flag("--csv", m_csv, "write comma-separated values with a header row, one row per transaction");
        sub->add_option("--config", m_config,
                        "the configuration (.T3X) whose arms and bays are read; without it the arm at the base "
                        "address")
            ->check(CLI::ExistingFile);
    }
    return sub;
}

int CmdLog::Run(CliSession& session)
{
    const bool hasFrom = m_fromOption->count() > 0, hasTo = m_toOption->count() > 0;
    // The range is checked only when both bounds are given: --from 500 --to 100 is refused, while
    // --from 500 alone leaves the top open.
    if (hasFrom && hasTo && m_from > m_to) {
        session.Error("--from must not be above --to");
        return ExitCode::Usage;
    }
    if (!session.CanSaveTo(m_out))
        return ExitCode::Failed;
    // Only a loaded configuration gets UpdateArmLayout, and only after its port has opened; a new
    // document keeps whatever layout NewDocument gave it.
    auto doc = m_config.empty() ? session.NewDocument(false) : session.LoadDocument(m_config);
    if (!doc || !session.OpenDocumentPort(*doc))
        return ExitCode::Failed;
    if (!m_config.empty())
        doc->UpdateArmLayout();

    LogDownload::Options options;
    options.file = m_out;
    // A bound not given stays unset in Options, so LogDownload chooses that end of the range
    // itself.
    if (hasFrom)
        options.from = m_from;
    if (hasTo)
        options.to = m_to;
    options.csv = m_csv;
    options.openWhenDone = false;

    ConsoleProgress progress(session.Line());
    LogDownload download(*doc, session.Ports());
    const TransferOutcome outcome = download.Run(m_kind, progress, options);
    const int status = session.TransferExit(outcome, *doc, progress, false);
    // A non-empty File() means a file was produced, so the count is reported even when the outcome
    // was not Complete.
    if (!download.File().empty())
        session.Line().Print("Wrote " + std::to_string(download.EntriesWritten()) + " entries to " +
                             download.File().string());
    if (outcome == TransferOutcome::Complete)
        progress.SetText("Transfer Complete!");
    return status;
}

} // namespace velquist::cli
