/*
 * Registers the "read" subcommand and runs ImageTransferCommand::Read for the translation kind,
 * with a callback that fills the document it is given from the controller.
 */
#include "commands/CmdTransRead.h"

#include "CliSession.h"
#include "ImageTransferCommand.h"
#include "document/DocumentKinds.h"
#include "transfer/TranslationTransfer.h"
#include "translations/CTranslation.h"

namespace velquist::cli {

CLI::App* CmdTransRead::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("read", "Read the controller's translation into an .LGX file");
    sub->add_option("out", m_out, "the translation file to write")->required();
    return sub;
}

int CmdTransRead::Run(CliSession& session)
{
    return ImageTransferCommand::Read(
        session, DocumentKinds::kTranslation, m_out, [&](CDocument& doc, TargetChooser& chooser, Progress& progress) {
            // The cast to CTranslation depends on Read having created the document for
            // kTranslation.
            return TranslationTransfer(chooser, session.Ui()).ReadFromDevice(static_cast<CTranslation&>(doc), progress);
        });
}

} // namespace velquist::cli
