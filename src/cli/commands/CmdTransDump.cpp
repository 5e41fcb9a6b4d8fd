/*
 * Registers the "dump" subcommand with one required input path that must already exist, then runs
 * ImageTransferCommand::Dump for the translation document kind, passing a callback that sends the
 * loaded document to the controller.
 */
#include "commands/CmdTransDump.h"

#include "CliSession.h"
#include "ImageTransferCommand.h"
#include "document/DocumentKinds.h"
#include "transfer/TranslationTransfer.h"
#include "translations/CTranslation.h"

namespace velquist::cli {

CLI::App* CmdTransDump::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("dump", "Send an .LGX translation to the controller");
    sub->add_option("in", m_in, "the translation file to send")->required()->check(CLI::ExistingFile);
    return sub;
}

int CmdTransDump::Run(CliSession& session)
{
    return ImageTransferCommand::Dump(session, DocumentKinds::kTranslation, m_in,
                                      [&](CDocument& doc, TargetChooser& chooser, Progress& progress) {
                                          // The static_cast depends on Dump having opened the file
                                          // as kTranslation, and whatever DumpToDevice returns
                                          // becomes the callback's result.
                                          return TranslationTransfer(chooser, session.Ui())
                                              .DumpToDevice(static_cast<const CTranslation&>(doc), progress);
                                      });
}

} // namespace velquist::cli
