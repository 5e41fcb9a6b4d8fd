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
}

bool InterruptFlag::Raised() { return g_raised.load(); }

} // namespace velquist::cli
