#include "console/InterruptFlag.h"

#include <atomic>
#include <csignal>

namespace velquist::cli {

namespace {

std::atomic<unsigned> g_count{0};

void onInterrupt(int signal)
{
    if (g_count.fetch_add(1) > 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

} // namespace

void InterruptFlag::Install()
{
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    // A killed program would leave the controller programming and its port to the kernel:
    // a request to end is a cancel, and the program ends as after Ctrl+C.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &sa, nullptr);
    // Output to a reader that has gone (a pipe into "head") must not kill a transfer half-way
    // and leave a controller half-programmed; the write just fails.
    std::signal(SIGPIPE, SIG_IGN);
}

bool InterruptFlag::Raised() { return g_count.load() > 0; }

unsigned InterruptFlag::Count() { return g_count.load(); }

} // namespace velquist::cli
