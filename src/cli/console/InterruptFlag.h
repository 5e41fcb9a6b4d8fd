#pragma once

namespace velquist::cli {

// Ctrl+C during a transfer: the first interrupt asks the running transfer to stop at its
// next step (as Cancel in the progress window does); a second one ends the program at once.
class InterruptFlag {
public:
    // Also keeps a closed output pipe from ending the program.
    static void Install();
    static bool Raised();
};

} // namespace velquist::cli
