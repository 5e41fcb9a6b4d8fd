/*
 * Reads one of the controller's reports into an .RPX file, mirroring report dump. It takes the
 * same --report option and the same catalogue loaded from "reports", and calls
 * ImageTransferCommand::Read in place of Dump, with ReadFromDevice filling the report document.
 */
#include "commands/CmdReportRead.h"

#include "CliSession.h"
#include "ImageTransferCommand.h"
#include "commands/CmdReportDump.h"
#include "commands/EqSupport.h"
#include "document/DocumentKinds.h"
#include "model/DataItemCatalogue.h"
#include "reports/CReport.h"
#include "transfer/ReportTransfer.h"

namespace velquist::cli {

CLI::App* CmdReportRead::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("read", "Read one of the controller's reports into an .RPX file");
    CmdReportDump::AddReportOption(*sub, m_report);
    sub->add_option("out", m_out, "the report definition file to write")->required();
    return sub;
}

int CmdReportRead::Run(CliSession& session)
{
    // The report names its data items by the catalogue of the definitions folder.
    DataItemCatalogue catalogue;
    EqSupport::LoadCatalogue(session, catalogue, "reports");
    const ReportTransfer::Selection chosen = [this] { return std::optional<int>(m_report); };
    return ImageTransferCommand::Read(
        session, DocumentKinds::kReport, m_out, [&](CDocument& doc, TargetChooser& chooser, Progress& progress) {
            auto& report = static_cast<CReport&>(doc);
            // The catalogue is a local of Run and is set before the read, so the report's pointer
            // to it stays valid only while Run is executing.
            report.SetCatalogue(&catalogue);
            return ReportTransfer(chooser, session.Ui()).ReadFromDevice(report, chosen, progress);
        });
}

} // namespace velquist::cli
