/*
 * Sends an equation set file to the controller through ImageTransferCommand::Dump. Dump is given
 * the file and the equation-set kind and hands the lambda a document, a target chooser and
 * progress. The lambda attaches the catalogue and runs the device transfer.
 */
#include "commands/CmdEqDump.h"

#include "CliSession.h"
#include "ImageTransferCommand.h"
#include "commands/EqSupport.h"
#include "document/DocumentKinds.h"
#include "equations/CEquationDoc.h"
#include "model/DataItemCatalogue.h"
#include "transfer/EquationTransfer.h"

namespace velquist::cli {

CLI::App* CmdEqDump::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("dump", "Send an .EQX equation set to the controller");
    sub->add_option("in", m_in, "the equation set file to send")->required()->check(CLI::ExistingFile);
    return sub;
}

int CmdEqDump::Run(CliSession& session)
{
    // The set names its data items by the catalogue of the definitions folder.
    DataItemCatalogue catalogue;
    EqSupport::LoadCatalogue(session, catalogue);
    return ImageTransferCommand::Dump(
        session, DocumentKinds::kEquationSet, m_in, [&](CDocument& doc, TargetChooser& chooser, Progress& progress) {
            // The catalogue is a local of Run, so this pointer stays valid only while Run is
            // active.
            static_cast<CEquationDoc&>(doc).SetCatalogue(&catalogue);
            return EquationTransfer(chooser, session.Ui()).DumpToDevice(static_cast<CEquationDoc&>(doc), progress);
        });
}

} // namespace velquist::cli
