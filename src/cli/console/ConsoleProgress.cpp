/*
 * Implements Progress for the console through ConsoleLine: each setter updates its fields, redraw
 * rewrites the terminal status line at most every 100 ms unless forced, and printTenth gives
 * non-terminal output one line per further tenth of the range. SetCaption and SetRange reset the
 * tenth count, so each caption or range starts its own run of lines. Cancellation comes from
 * InterruptFlag, and the destructor clears any status line left behind.
 */
#include "console/ConsoleProgress.h"

#include "console/ConsoleLine.h"
#include "console/InterruptFlag.h"

#include <algorithm>

namespace velquist::cli {

namespace {

constexpr std::string_view kComplete = "Transfer Complete!";

} // namespace

ConsoleProgress::ConsoleProgress(ConsoleLine& line) : m_line(line) {}

ConsoleProgress::~ConsoleProgress() { m_line.ClearStatus(); }

void ConsoleProgress::SetCaption(std::string_view caption)
{
    // Setting the same caption again returns early, so it neither prints it again nor resets the
    // tenths.
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_text.clear();
    m_lastTenth = -1;
    if (!m_line.IsTerminal() && !m_hidden)
        m_line.Print(m_caption);
    redraw(true);
}

void ConsoleProgress::SetText(std::string_view text)
{
    // Only the first line is kept; for text without a line feed, find returns npos and substr
    // keeps the whole text.
    m_text = text.substr(0, text.find('\n'));
    // The completion text is printed as a line on a terminal and off one, and no redraw follows
    // it.
    if (text == kComplete) {
        m_line.Print(kComplete);
        return;
    }
    redraw(false);
}

void ConsoleProgress::SetRange(int lower, int upper, int step)
{
    m_lower = lower;
    m_upper = upper;
    m_step = step;
    m_lastTenth = -1;
    redraw(false);
}

int ConsoleProgress::SetPos(int pos)
{
    const int old = m_pos;
    m_pos = pos;
    // Each position update advances the mark that ConsoleUi uses to tell a stuck failure from one
    // further on.
    m_line.MarkProgress();
    redraw(false);
    printTenth();
    return old;
}

int ConsoleProgress::SetStep(int step)
{
    const int old = m_step;
    m_step = step;
    return old;
}

void ConsoleProgress::Clear()
{
    m_pos = m_lower;
    redraw(false);
}

void ConsoleProgress::Hide()
{
    m_hidden = true;
    m_line.ClearStatus();
}

void ConsoleProgress::Show()
{
    m_hidden = false;
    redraw(true);
}

void ConsoleProgress::PeekAndPump(bool, bool) { redraw(false); }

bool ConsoleProgress::Cancelled() const { return InterruptFlag::Raised(); }

bool ConsoleProgress::WantsText() const
{
    if (m_hidden)
        return false;
    if (m_line.IsTerminal())
        return Clock::now() - m_lastDraw >= kRedrawInterval;
    // A log prints the text with each further tenth: wanted when the coming step reaches one.
    return PercentAt(m_pos + m_step) / 10 > m_lastTenth;
}

int ConsoleProgress::Percent() const { return PercentAt(m_pos); }

int ConsoleProgress::PercentAt(int pos) const
{
    if (m_upper <= m_lower)
        return 0;
    // The offset is clamped to the range in 64-bit arithmetic, so positions outside the range give
    // 0 or 100 and multiplying by 100 cannot overflow; with lower 0, upper 200 and pos 50 the
    // result is 25.
    const long long done = std::clamp<long long>((long long)pos - m_lower, 0, (long long)m_upper - m_lower);
    return int(done * 100 / (m_upper - m_lower));
}

std::string ConsoleProgress::text() const
{
    return m_caption + (m_caption.empty() ? "" : " ") + std::to_string(Percent()) + "%" +
           (m_text.empty() ? "" : "  " + m_text);
}

void ConsoleProgress::redraw(bool force)
{
    if (m_hidden || !m_line.IsTerminal())
        return;
    const auto now = Clock::now();
    // Unforced calls within 100 ms of the last draw are skipped, while caption changes and Show
    // always redraw.
    if (!force && now - m_lastDraw < kRedrawInterval)
        return;
    m_lastDraw = now;
    m_line.ShowStatus(text());
}

void ConsoleProgress::printTenth()
{
    // A log gets a line at each further tenth of the way, not one per step.
    if (m_hidden || m_line.IsTerminal() || m_pos <= m_lower)
        return;
    // Nothing is printed at or below the start position; at 37 % the tenth is 3, and a line
    // appears only when that exceeds the last tenth written, so many steps within one tenth give a
    // single line.
    const int tenth = Percent() / 10;
    if (tenth > m_lastTenth) {
        m_lastTenth = tenth;
        m_line.Print(text());
    }
}

} // namespace velquist::cli
