#include "PseudoTerminal.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop = true; }

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"velquist-sim: a simulated Tarnvale III controller on a pseudo-terminal"};
    app.set_version_flag("--version", "velquist-sim 10.26");
    std::string link;
    app.add_option("--link", link, "keep a symbolic link at this path to the pseudo-terminal");
    CLI11_PARSE(app, argc, argv);

    velquist::sim::PseudoTerminal pty;
    std::string error;
    if (!pty.Open(error)) {
        std::cerr << "velquist-sim: " << error << "\n";
        return 1;
    }
    if (!link.empty()) {
        std::error_code ec;
        std::filesystem::remove(link, ec);
        std::filesystem::create_symlink(pty.path(), link, ec);
        if (ec) {
            std::cerr << "velquist-sim: cannot create the link " << link << ": " << ec.message() << "\n";
            return 1;
        }
    }
    std::cout << pty.path() << std::endl;

    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    while (!g_stop) {
        pollfd p{pty.fd(), POLLIN, 0};
        if (::poll(&p, 1, 200) > 0 && (p.revents & POLLIN)) {
            unsigned char buf[256];
            (void)::read(pty.fd(), buf, sizeof buf);
        }
    }
    if (!link.empty()) {
        std::error_code ec;
        std::filesystem::remove(link, ec);
    }
    return 0;
}
