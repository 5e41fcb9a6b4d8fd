/*
 * Fetches the data-item catalogue and one definition file per directory from the controller. The
 * files are built into a per-process staging folder inside the definitions folder and then renamed
 * into place. fileNames fixes the order (catalogue first, then CDirectory::ChainOrder), so in
 * buildAll an index i above zero maps to ChainOrder()[i - 1]. buildAll keeps the port referenced
 * across all files, while Run creates and removes the folders, moves the results and prints a
 * record count per file.
 */
#include "commands/CmdDefsBuild.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "console/ConsoleProgress.h"
#include "model/CDirectory.h"
#include "model/DataItemCatalogue.h"
#include "transfer/DefinitionBuilder.h"
#include "model/s_TV3_static_file_rec.h"
#include "platform/ComDevicePaths.h"
#include "platform/FileIo.h"

#include <iostream>
#include <unistd.h>
#include <vector>

namespace velquist::cli {

namespace {

constexpr int kPort = DefinitionBuilder::kPort;

// The files of a complete set, the catalogue first.
std::vector<std::string> fileNames()
{
    std::vector<std::string> names = {DataItemCatalogue::kFileName};
    for (int type : CDirectory::ChainOrder())
        names.push_back(CDirectory::DefinitionFile({}, CDirectory::ShapeOf(type).name).filename().string());
    return names;
}

std::size_t recordCount(const std::filesystem::path& file)
{
    auto data = FileIo::ReadAll(file);
    // A file that cannot be read counts as zero records.
    return data ? s_TV3_static_file_rec::ReadAll(*data).size() : 0;
}

} // namespace

CLI::App* CmdDefsBuild::Register(CLI::App& parent)
{
    return parent.add_subcommand("build", "Fetch PARAM.DAT and the eight .SD3 files from the controller "
                                          "(Minicomputer protocol, 8 data bits)");
}

int CmdDefsBuild::buildAll(CliSession& session, const std::filesystem::path& staging)
{
    // The controller is asked on COM1; another port is reached by letting COM1 stand for it.
    const int n = session.Port();
    // When the session's port is another one and no explicit device path was given, kPort's device
    // is pointed at port n's path, so the builder can keep talking on kPort.
    if (n != kPort && !session.Options().DevicePath())
        ComDevicePaths::SetOverride(kPort, ComDevicePaths::PathFor(n, session.Settings()));
    if (!session.OpenPort(kPort, true, n))
        return ExitCode::Failed;
    // One user for the whole build, so that the port stays open from file to file.
    session.Ports().AddPortRef(kPort);
    // The destructor drops the extra reference on every return path, including the early failure
    // returns in the loop.
    struct Release {
        PortRegistry& ports;
        ~Release() { ports.ReleasePort(kPort); }
    } release{session.Ports()};

    DefinitionBuilder builder(session.Ports(), session.Ui());
    const auto names = fileNames();
    ConsoleProgress progress(session.Line());
    for (std::size_t i = 0; i < names.size(); ++i) {
        progress.SetCaption("Building " + names[i] + " (" + std::to_string(i + 1) + "/" + std::to_string(names.size()) +
                            ")");
        const auto file = staging / names[i];
        const bool ok = i == 0 ? builder.BuildCatalogue(file, &progress)
                               : builder.BuildDirectory(CDirectory::ChainOrder()[i - 1], file, &progress);
        // Stops at the first failed file, and Run then discards whatever the staging folder holds.
        if (!ok)
            return progress.Cancelled() ? ExitCode::Cancelled : ExitCode::Failed;
    }
    return ExitCode::Ok;
}

int CmdDefsBuild::Run(CliSession& session)
{
    const auto folder = session.DefinitionsDir();
    std::error_code ec;
    // Remembered so that a failed build removes the folder only if this run created it.
    const bool created = !std::filesystem::exists(folder, ec);
    std::filesystem::create_directories(folder, ec);
    // Named by process id so that two builds running at once do not share a staging folder.
    const auto staging = folder / (".defs-build-" + std::to_string(::getpid()));
    // The second create_directories is skipped when the first failed, so the single error check
    // below covers both.
    if (!ec)
        std::filesystem::create_directories(staging, ec);
    if (ec) {
        session.Error("cannot write to " + folder.string() + ": " + ec.message());
        return ExitCode::Failed;
    }

    int status = buildAll(session, staging);
    if (status == ExitCode::Ok) {
        for (const auto& name : fileNames()) {
            // std::filesystem::rename replaces an existing file of the same name in the
            // definitions folder.
            std::filesystem::rename(staging / name, folder / name, ec);
            if (ec) {
                session.Error("cannot put " + name + " into " + folder.string() + ": " + ec.message());
                status = ExitCode::Failed;
                break;
            }
            const bool catalogue = name == DataItemCatalogue::kFileName;
            std::cout << name << ": " << recordCount(folder / name) << (catalogue ? " data items" : " definitions")
                      << "\n";
        }
        std::cout.flush();
    }
    // The staging folder is removed in every case; after a full success it holds no more built
    // files.
    std::filesystem::remove_all(staging, ec);
    if (status != ExitCode::Ok && created)
        std::filesystem::remove(folder, ec); // removes it only when it is still empty
    if (status == ExitCode::Cancelled)
        session.Error("cancelled");
    return status;
}

} // namespace velquist::cli
