/*
 * Builds the command-line parser from the rows of CommandTable, parses the arguments, then runs
 * the one command that was chosen. Each row's command registers itself as a subcommand, either of
 * the application or of a group subcommand, which is made when the group's first row appears. A
 * parse error, --help or --version ends the program through CLI11's own exit handling. A command
 * runs only after parsing succeeds, with interrupt handling installed and a session built from the
 * common options. With no command given, the help goes to standard error as a usage error.
 */
#include "CliSession.h"
#include "CommandTable.h"
#include "CommonOptions.h"
#include "ExitCode.h"
#include "Version.h"
#include "console/InterruptFlag.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <memory>
#include <string>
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
    // Zero or one top-level command; with none, no entry is parsed and the help is printed at the
    // end.
    app.require_subcommand(0, 1);
    CommonOptions options;
    options.AddTo(app);

    struct Entry {
        std::unique_ptr<CliCommand> command;
        CLI::App* sub;
    };
    std::vector<Entry> commands;
    // Group name to the parser that takes its commands; the empty name is the application itself,
    // for commands without a group.
    std::map<std::string, CLI::App*> groups = {{"", &app}};
    for (const CommandTable::Row& row : CommandTable::Rows()) {
        // operator[] inserts a null pointer for a group not seen before, which is how its first
        // command is recognised.
        CLI::App*& parent = groups[row.group];
        if (!parent) { // a group comes in where its first command does
            const char* description = CommandTable::GroupDescription(row.group);
            parent = app.add_subcommand(row.group, description ? description : "");
            // Naming a group alone is not a command: one of its own commands must follow.
            parent->require_subcommand(1);
            // Options the group does not know are passed on to the application, so the common
            // options still parse here.
            parent->fallthrough();
        }
        auto command = row.make();
        CLI::App* sub = command->Register(*parent);
        // The common options may also follow a command's name.
        sub->fallthrough();
        commands.push_back({std::move(command), sub});
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the message and returns CLI11's code, which is 0 for --help and
        // --version; every other parse error becomes the usage status.
        const int code = app.exit(e);
        return code == 0 ? ExitCode::Ok : ExitCode::Usage;
    }
    for (const Entry& e : commands) {
        if (e.sub->parsed()) {
            // Installed only once a command will run, so help and parse errors keep the default
            // signal handling.
            InterruptFlag::Install();
            CliSession session(options);
            // The first parsed entry is the command, since at most one top-level command is
            // allowed and each group takes exactly one of its own.
            return e.command->Run(session);
        }
    }
    std::cerr << app.help();
    return ExitCode::Usage;
}
