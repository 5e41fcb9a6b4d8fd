#pragma once

namespace velquist::cli {

// Ctrl+C, SIGTERM or SIGHUP during a transfer: the first one asks the running transfer to
// stop at its next step (as Cancel in the progress window does) and ends a reply that is
// being awaited, so that the program closes its port and ends the programming itself; a
// second one ends the program at once.
class InterruptFlag {
public:
    // Also keeps a closed output pipe from ending the program.
    static void Install();
    static bool Raised();
    // How many stop requests arrived (the ports compare it before and after a command).
    static unsigned Count();
};

} // namespace velquist::cli
