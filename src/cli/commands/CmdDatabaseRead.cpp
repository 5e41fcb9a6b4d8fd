/*
 * Registers the database `read` subcommand and runs it through ImageTransferCommand::Read. Read
 * supplies the new document, the target chooser and the progress, and the lambda performs only the
 * device read into that document.
 */
#include "commands/CmdDatabaseRead.h"

#include "CliSession.h"
#include "ImageTransferCommand.h"
#include "database/CDatabase.h"
#include "document/DocumentKinds.h"
#include "transfer/DatabaseTransfer.h"

namespace velquist::cli {

CLI::App* CmdDatabaseRead::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("read", "Read the controller's driver database into a .3DB file");
    sub->add_option("out", m_out, "the driver database file to write")->required();
    return sub;
}

int CmdDatabaseRead::Run(CliSession& session)
{
    return ImageTransferCommand::Read(
        session, DocumentKinds::kDatabase, m_out, [&](CDocument& doc, TargetChooser& chooser, Progress& progress) {
            // The cast relies on Read having made the document for DocumentKinds::kDatabase. The
            // read's outcome is returned to Read.
            return DatabaseTransfer(chooser, session.Ui()).ReadFromDevice(static_cast<CDatabase&>(doc), progress);
        });
}

} // namespace velquist::cli
