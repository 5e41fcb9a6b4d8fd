#include "Version.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    CLI::App app{"velquist-cli: Tarnvale III controller transfers without a window"};
    app.set_version_flag("--version", std::string("velquist-cli ") + velquist::kProgramRevisionText);
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
        return 0;
    }
    return 0;
}
