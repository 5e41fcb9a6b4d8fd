#pragma once

#include "ui/Progress.h"

#include <chrono>
#include <string>

namespace velquist::cli {

class ConsoleLine;

// The progress window on standard error. On a terminal: one line rewritten in place with
// the caption, the percentage and the first line of the status text. Otherwise (a log, a
// pipe): a plain line whenever the caption changes and at every further tenth of the way.
// "Transfer Complete!" is always written as a line of its own. Ctrl+C cancels.
class ConsoleProgress : public Progress {
public:
    explicit ConsoleProgress(ConsoleLine& line);
    ~ConsoleProgress() override;

    void SetCaption(std::string_view caption) override;
    void SetText(std::string_view text) override;
    void SetRange(int lower, int upper, int step) override;
    int SetPos(int pos) override;
    int GetPos() const override { return m_pos; }
    int SetStep(int step) override;
    int GetStep() const override { return m_step; }
    void Clear() override;
    void Hide() override;
    void Show() override;
    void PeekAndPump(bool cancelOnEscape, bool modal) override;
    bool Cancelled() const override;
    // Only a terminal shows the text, and only at its next redraw.
    bool WantsText() const override;

    // 0..100 of the range.
    int Percent() const;
    int PercentAt(int pos) const;

private:
    // The status line: caption, percentage, first line of the status text.
    std::string text() const;
    // Rewrites the terminal's status line (at most every kRedrawInterval unless forced).
    void redraw(bool force);
    // Writes a plain line when the position has reached a further tenth.
    void printTenth();

    using Clock = std::chrono::steady_clock;
    static constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

    ConsoleLine& m_line;
    std::string m_caption;
    std::string m_text; // first line of the status text
    int m_lower = 0, m_upper = 100, m_pos = 0, m_step = 1;
    bool m_hidden = false;
    Clock::time_point m_lastDraw{};
    int m_lastTenth = -1; // the last tenth written as a plain line
};

} // namespace velquist::cli
