/*
 * Writes to one stdio stream, standard error by default, and keeps at most one status line on it:
 * ShowStatus overwrites that line with a carriage return and the erase-line escape, and Print
 * removes it before writing a line of its own.
 */
#include "console/ConsoleLine.h"

#include <algorithm>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velquist::cli {

// Whether the stream is a terminal is decided once, at construction.
ConsoleLine::ConsoleLine(std::FILE* out) : m_out(out), m_terminal(::isatty(::fileno(out)) == 1) {}

int ConsoleLine::Width() const
{
    winsize size{};
    if (m_terminal && ::ioctl(::fileno(m_out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    // 80 is used when the stream is not a terminal, the size query fails, or it reports 0 columns.
    return 80;
}

void ConsoleLine::ShowStatus(std::string_view text)
{
    if (!m_terminal)
        return;
    // One column is kept free: a line that fills the terminal wraps on some terminals.
    const std::size_t room = std::size_t(std::max(Width() - 1, 1));
    // On an 80-column terminal room is 79, and a 1-column terminal still gets 1 rather than 0.
    std::string line(text.substr(0, room));
    std::fprintf(m_out, "\r\033[K%s", line.c_str());
    std::fflush(m_out);
    m_statusShown = true;
}

void ConsoleLine::ClearStatus()
{
    if (!m_statusShown)
        return;
    std::fputs("\r\033[K", m_out);
    std::fflush(m_out);
    m_statusShown = false;
}

void ConsoleLine::Print(std::string_view text)
{
    ClearStatus();
    std::fwrite(text.data(), 1, text.size(), m_out);
    // A newline is added only when the text lacks one, so an empty text prints one blank line.
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', m_out);
    std::fflush(m_out);
}

} // namespace velquist::cli
