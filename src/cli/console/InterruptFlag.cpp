#include "console/InterruptFlag.h"

#include <atomic>
#include <csignal>

namespace velquist::cli {

namespace {

std::atomic<bool> g_raised{false};

void onInterrupt(int)
{
    if (g_raised.exchange(true)) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
}

} // namespace

void InterruptFlag::Install()
{
    struct sigaction sa{};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    // Output to a reader that has gone (a pipe into "head") must not kill a transfer half-way
    // and leave a controller half-programmed; the write just fails.
    std::signal(SIGPIPE, SIG_IGN);
}

bool InterruptFlag::Raised() { return g_raised.load(); }

} // namespace velquist::cli
