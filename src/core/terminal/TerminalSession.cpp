/*
 * Manages the process-wide terminal log. OpenLog truncates the named file and stamps it with the
 * local time, WriteLog appends and flushes each write, and CloseLog releases the file. The
 * constructor installs the real clock and rest functions, which tests may swap out.
 */
#include "terminal/TerminalSession.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace velquist {

// The default clock gives whole seconds of wall time, and the default rest sleeps 20 ms between
// pumps of a wait.
TerminalSession::TerminalSession()
    : nowSeconds([] { return std::int64_t(std::time(nullptr)); }),
      rest([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); })
{
}

TerminalSession::~TerminalSession() { CloseLog(); }

int TerminalSession::OpenLog(std::string_view name)
{
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return -1;
    const std::string file(name.substr(first));
    // The old log closes before the new file opens, so if fopen fails, no log is left open at all.
    CloseLog();
    m_log = std::fopen(file.c_str(), "wb");
    if (!m_log)
        return -1;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX re-entrant form, so no static buffer is shared.
    localtime_r(&now, &local);
    char when[128];
    std::strftime(when, sizeof when, "%A, %B %d, %Y %H:%M:%S", &local);
    WriteLog(std::string("Log started ") + when + "\r\n");
    return 1;
}

void TerminalSession::CloseLog()
{
    if (m_log)
        std::fclose(m_log);
    m_log = nullptr;
}

void TerminalSession::WriteLog(std::string_view text)
{
    if (!m_log)
        return;
    std::fwrite(text.data(), 1, text.size(), m_log);
    // A log is read while the terminal runs (and must survive a crash): line by line to disk.
    std::fflush(m_log);
}

} // namespace velquist
