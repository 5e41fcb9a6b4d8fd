/*
 * Sends an .RPX report definition to one of the controller's five reports. The catalogue is loaded
 * before the transfer and attached to the document, so value entries can be matched by their data
 * items' keys. ImageTransferCommand::Dump is handed the file and a lambda that receives the
 * document, a chooser and a progress, and returns the transfer's result.
 */
#include "commands/CmdReportDump.h"

#include "CliSession.h"
#include "ImageTransferCommand.h"
#include "commands/EqSupport.h"
#include "document/DocumentKinds.h"
#include "model/DataItemCatalogue.h"
#include "reports/CReport.h"
#include "transfer/ReportTransfer.h"

namespace velquist::cli {

// Shared with report read, so both commands take the same required --report in 0..4.
void CmdReportDump::AddReportOption(CLI::App& sub, int& report)
{
    sub.add_option("--report", report,
                   "which report: 0 User Configured Report 1 - Batch Detail, 1 User Configured Report 1 - Transaction "
                   "Report, 2 User Configured Report 2 - Batch Detail, 3 User Configured Report 2 - Transaction "
                   "Report, 4 Prove Report")
        ->required()
        ->check(CLI::Range(0, 4));
}

CLI::App* CmdReportDump::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("dump", "Send an .RPX report definition to one of the controller's reports");
    AddReportOption(*sub, m_report);
    sub->add_option("in", m_in, "the report definition file to send")->required()->check(CLI::ExistingFile);
    return sub;
}

int CmdReportDump::Run(CliSession& session)
{
    // Value entries are sent by their data items' keys, checked against the catalogue.
    DataItemCatalogue catalogue;
    EqSupport::LoadCatalogue(session, catalogue, "reports");
    // The selection is a callable that returns the --report index, rather than asking which report
    // to use.
    const ReportTransfer::Selection chosen = [this] { return std::optional<int>(m_report); };
    return ImageTransferCommand::Dump(
        session, DocumentKinds::kReport, m_in, [&](CDocument& doc, TargetChooser& chooser, Progress& progress) {
            // The static_cast relies on the document having been opened as DocumentKinds::kReport.
            auto& report = static_cast<CReport&>(doc);
            report.SetCatalogue(&catalogue);
            return ReportTransfer(chooser, session.Ui()).DumpToDevice(report, chosen, progress);
        });
}

} // namespace velquist::cli
