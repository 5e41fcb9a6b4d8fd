#pragma once

#include "ui/Progress.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velquist {

// What every terminal window of the process shares: the log file, the depth of nested
// macros and the one progress window shown while a macro, DELAY or WAITFOR runs. The window
// keeps one for the process; tests and the CLI make their own.
class TerminalSession {
public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Opens (truncates) the log in binary mode and writes "Log started <time>" with CR LF.
    // Leading blanks of the name are dropped. 1 on success, -1 for an empty name or a file
    // that cannot be created.
    int OpenLog(std::string_view name);
    void CloseLog();
    bool Logging() const { return m_log != nullptr; }
    // Writes the bytes as they stand (a per-cent sign stays what it is).
    void WriteLog(std::string_view text);

    int MacroDepth() const { return m_depth; }
    void RaiseDepth() { ++m_depth; }
    void LowerDepth()
    {
        if (m_depth > 0)
            --m_depth;
    }
    void ResetDepth() { m_depth = 0; }

    // The macro progress window, or null.
    Progress* MacroProgress() const { return m_progress.get(); }
    void SetMacroProgress(std::unique_ptr<Progress> progress) { m_progress = std::move(progress); }
    void DestroyMacroProgress() { m_progress.reset(); }

    // Whole seconds of the wall clock and a short rest between pumps of a wait; tests replace
    // both to run DELAY without waiting.
    std::function<std::int64_t()> nowSeconds;
    std::function<void()> rest;
    // Where "PT" reports are captured (REPORT.TXT in the current folder by default).
    std::filesystem::path reportFile = "REPORT.TXT";

private:
    std::FILE* m_log = nullptr;
    int m_depth = 0;
    std::unique_ptr<Progress> m_progress;
};

} // namespace velquist
