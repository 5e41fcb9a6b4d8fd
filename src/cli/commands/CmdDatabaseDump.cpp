#include "commands/CmdDatabaseDump.h"

#include "CliSession.h"
#include "ImageTransferCommand.h"
#include "database/CDatabase.h"
#include "document/DocumentKinds.h"
#include "transfer/DatabaseTransfer.h"

namespace velquist::cli {

CLI::App* CmdDatabaseDump::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("dump", "Send a .3DB driver database to the controller");
    sub->add_option("in", m_in, "the driver database file to send")->required()->check(CLI::ExistingFile);
    return sub;
}

int CmdDatabaseDump::Run(CliSession& session)
{
    return ImageTransferCommand::Dump(
        session, DocumentKinds::kDatabase, m_in, [&](CDocument& doc, TargetChooser& chooser, Progress& progress) {
            return DatabaseTransfer(chooser, session.Ui()).DumpToDevice(static_cast<const CDatabase&>(doc), progress);
        });
}

} // namespace velquist::cli
