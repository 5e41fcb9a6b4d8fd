#include "ImageTransferCommand.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "console/ConsoleProgress.h"
#include "document/CDocument.h"
#include "document/CTarn3Doc.h"
#include "document/DocumentKinds.h"
#include "transfer/DeviceConnection.h"
#include "transfer/TargetChooser.h"

namespace velquist::cli {

namespace {

// The configuration whose line and address the transfer uses: the one the options describe.
std::unique_ptr<CTarn3Doc> target(CliSession& session)
{
    auto config = session.NewDocument(false);
    if (!config || !session.OpenDocumentPort(*config))
        return nullptr;
    config->SetTitle("COM" + std::to_string(config->Port()));
    return config;
}

} // namespace

int ImageTransferCommand::Read(CliSession& session, std::string_view kind, const std::filesystem::path& out,
                               const Transfer& read)
{
    const DocumentKind* documentKind = DocumentKinds::Named(kind);
    if (!documentKind || !session.CanSaveTo(out))
        return ExitCode::Failed;
    auto config = target(session);
    auto doc = config ? session.NewDocumentOf(*documentKind) : nullptr;
    if (!doc)
        return ExitCode::Failed;
    doc->SetTitle(out.filename().string());

    ConsoleProgress progress(session.Line());
    TargetChooser chooser({config.get()}, session.Ports(), session.Ui());
    const TransferOutcome outcome = read(*doc, chooser, progress);
    const int status = session.TransferExit(outcome, *config, progress, false);
    if (outcome != TransferOutcome::Complete || status != ExitCode::Ok)
        return status == ExitCode::Ok ? int(ExitCode::Failed) : status; // nothing is written
    std::string error;
    if (!doc->SaveFile(out, error)) {
        session.Error("cannot save " + out.string() + ": " + error);
        return ExitCode::Failed;
    }
    progress.SetText("Transfer Complete!");
    return ExitCode::Ok;
}

int ImageTransferCommand::Dump(CliSession& session, std::string_view kind, const std::filesystem::path& in,
                               const Transfer& dump)
{
    // A file of another kind is refused; one without a known extension is read as this kind.
    if (const DocumentKind* named = DocumentKinds::ForPath(in); named && named->name != kind) {
        session.Error(in.string() + " is not a document of kind " + std::string(kind) + " but " +
                      std::string(named->name));
        return ExitCode::Failed;
    }
    auto doc = session.OpenDocument(in, kind);
    if (!doc)
        return ExitCode::Failed;
    auto config = target(session);
    if (!config)
        return ExitCode::Failed;

    ConsoleProgress progress(session.Line());
    TargetChooser chooser({config.get()}, session.Ports(), session.Ui());
    const TransferOutcome outcome = dump(*doc, chooser, progress);
    int status = session.TransferExit(outcome, *config, progress, true);
    if (outcome == TransferOutcome::Complete) {
        progress.SetText("Transfer Complete!");
        return status;
    }
    // A dump that stopped never sent its "LO": a controller that accepted the programming
    // test would stay in program mode.
    if (config->ConnectionState() == CTarn3Doc::Programmable &&
        !DeviceConnection(*config, session.Ports()).EndProgramming()) {
        session.Line().Print("Warning: the controller may still be in program mode");
        status = std::max(status, int(ExitCode::Rejected));
    }
    return status == ExitCode::Ok ? int(ExitCode::Failed) : status;
}

} // namespace velquist::cli
