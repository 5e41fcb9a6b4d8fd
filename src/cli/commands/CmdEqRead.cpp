/*
 * Reads the controller's equation set through ImageTransferCommand::Read. Read is given the output
 * path and the equation-set kind and hands the lambda a document, a target chooser and progress.
 * The lambda attaches the catalogue and runs the device read.
 */
#include "commands/CmdEqRead.h"

#include "CliSession.h"
#include "ImageTransferCommand.h"
#include "commands/EqSupport.h"
#include "document/DocumentKinds.h"
#include "equations/CEquationDoc.h"
#include "model/DataItemCatalogue.h"
#include "transfer/EquationTransfer.h"

namespace velquist::cli {

CLI::App* CmdEqRead::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("read", "Read the controller's equation set into an .EQX file");
    sub->add_option("out", m_out, "the equation set file to write")->required();
    return sub;
}

int CmdEqRead::Run(CliSession& session)
{
    // The set names its data items by the catalogue of the definitions folder.
    DataItemCatalogue catalogue;
    EqSupport::LoadCatalogue(session, catalogue);
    return ImageTransferCommand::Read(
        session, DocumentKinds::kEquationSet, m_out, [&](CDocument& doc, TargetChooser& chooser, Progress& progress) {
            // The pointer refers to Run's local catalogue, valid only until Run returns.
            static_cast<CEquationDoc&>(doc).SetCatalogue(&catalogue);
            return EquationTransfer(chooser, session.Ui()).ReadFromDevice(static_cast<CEquationDoc&>(doc), progress);
        });
}

} // namespace velquist::cli
