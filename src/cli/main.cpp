#include "CliSession.h"
#include "CommonOptions.h"
#include "ExitCode.h"
#include "Version.h"
#include "commands/CmdDefsBuild.h"
#include "commands/CmdDefsList.h"
#include "commands/CmdDump.h"
#include "commands/CmdDumpAll.h"
#include "commands/CmdIdentify.h"
#include "commands/CmdRead.h"
#include "commands/CmdReadAll.h"
#include "commands/CmdSend.h"
#include "commands/CmdShow.h"
#include "console/InterruptFlag.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <vector>

namespace {

constexpr const char* kFooter = R"(
The Connection, Line settings and Other options of "velquist-cli --help" may stand before or
after the command's name.

Exit status:
  0   done
  1   the controller refused: a "NOxx" reply, programming not accepted, an arm without address
  2   failed: the port could not be opened, no or no valid reply, a file could not be used
  64  the command line is not usable
  130 cancelled with Ctrl+C

Settings come from VQ3X.INI in $VELQUIST_CONFIG_DIR (else ~/.config/velquist): section
[Ports] maps COM numbers to devices, section [Comm] keeps each port's line settings.

Example, against the simulator:
  velquist-sim --link /tmp/line &
  velquist-cli --port /tmp/line send GP
  velquist-cli --port /tmp/line defs build --defs /tmp/defs
  velquist-cli --port /tmp/line --defs /tmp/defs read-all site.T3X)";

} // namespace

int main(int argc, char** argv)
{
    using namespace velquist::cli;
    CLI::App app{"velquist-cli: Tarnvale III controller transfers without a window"};
    app.set_version_flag("--version", std::string("velquist-cli ") + velquist::kProgramRevisionText);
    app.footer(kFooter);
    app.require_subcommand(0, 1);
    CommonOptions options;
    options.AddTo(app);

    CmdSend send;
    CmdIdentify identify;
    CmdDefsBuild defsBuild;
    CmdDefsList defsList;
    CmdReadAll readAll;
    CmdDumpAll dumpAll;
    CmdRead read;
    CmdDump dump;
    CmdShow show;

    struct Entry {
        CliCommand* command;
        CLI::App* sub;
    };
    std::vector<Entry> commands;
    // The common options may also follow a command's name.
    auto add = [&commands](CliCommand& command, CLI::App& parent) {
        CLI::App* sub = command.Register(parent);
        sub->fallthrough();
        commands.push_back({&command, sub});
    };
    add(send, app);
    add(identify, app);
    CLI::App* defs = app.add_subcommand("defs", "Definition files: build them from the controller, or list them");
    defs->require_subcommand(1);
    defs->fallthrough();
    add(defsBuild, *defs);
    add(defsList, *defs);
    add(readAll, app);
    add(dumpAll, app);
    add(read, app);
    add(dump, app);
    add(show, app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? ExitCode::Ok : ExitCode::Usage;
    }
    for (const Entry& e : commands) {
        if (e.sub->parsed()) {
            InterruptFlag::Install();
            CliSession session(options);
            return e.command->Run(session);
        }
    }
    std::cerr << app.help();
    return ExitCode::Usage;
}
