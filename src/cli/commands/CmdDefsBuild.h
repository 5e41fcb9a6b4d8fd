#pragma once

#include "CliCommand.h"

#include <filesystem>

namespace velquist::cli {

// defs build: fetches the data-item catalogue (PARAM.DAT) and the definitions of all eight
// directories (<Name>.SD3) from the controller on COM1 (or --port) into the definitions
// folder. All or nothing: the files are built beside the folder's content and put in place
// only when every one of them succeeded, so a failed build leaves the folder as it was.
class CmdDefsBuild : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    // Builds every file into `staging`; the exit status.
    int buildAll(CliSession& session, const std::filesystem::path& staging);
};

} // namespace velquist::cli
