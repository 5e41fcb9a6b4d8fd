#pragma once

#include <cstdio>
#include <string_view>

namespace velquist::cli {

// The program's standard error as people see it: messages as whole lines, and on a terminal
// one status line that keeps being rewritten in place. A message first removes the status
// line so that the two never run into each other.
class ConsoleLine {
public:
    explicit ConsoleLine(std::FILE* out = stderr);

    bool IsTerminal() const { return m_terminal; }
    // Columns of the terminal (80 when it does not say).
    int Width() const;

    // Rewrites the status line (terminal only; cut to the width so that it never wraps).
    void ShowStatus(std::string_view text);
    // Removes the status line, if any.
    void ClearStatus();
    // Writes `text` as lines of its own.
    void Print(std::string_view text);

    // Counts the steps of a running transfer, so that a question can tell a failure that
    // keeps coming back at the same place from one further on.
    void MarkProgress() { ++m_progressMark; }
    unsigned ProgressMark() const { return m_progressMark; }

private:
    std::FILE* m_out;
    bool m_terminal;
    bool m_statusShown = false;
    unsigned m_progressMark = 0;
};

} // namespace velquist::cli
