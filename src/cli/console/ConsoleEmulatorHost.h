#pragma once

#include "terminal/EmulatorHost.h"

namespace velquist::cli {

class ConsoleLine;

// The terminal without a window: transcript lines on standard output (LF line ends), the
// progress on standard error, PROMPT answered at the console (with Enter on standard input)
// unless told to go on by itself.
class ConsoleEmulatorHost : public LoopHost {
public:
    ConsoleEmulatorHost(ConsoleLine& line, bool waitAtPrompts) : m_line(line), m_waitAtPrompts(waitAtPrompts) {}

    std::unique_ptr<Progress> CreateProgress() override;
    void CloseEmulator() override { m_closed = true; }
    void Prompt(std::string_view text) override;
    void LineAdded(const std::string& line) override;

    // EXIT was executed.
    bool Closed() const { return m_closed; }

private:
    ConsoleLine& m_line;
    bool m_waitAtPrompts;
    bool m_closed = false;
};

} // namespace velquist::cli
