#pragma once

#include <string_view>

namespace velquist {

// The progress window as a long transfer sees it: caption with percentage, status text, a bar
// with range and step, and a pump between steps through which Cancel (or Escape) arrives.
class Progress {
public:
    virtual ~Progress() = default;

    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual void SetRange(int lower, int upper, int step = 1) = 0;
    // Returns the previous position.
    virtual int SetPos(int pos) = 0;
    virtual int GetPos() const = 0;
    virtual int SetStep(int step) = 0;
    virtual int GetStep() const = 0;
    virtual void Clear() = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void PeekAndPump(bool cancelOnEscape = true, bool modal = true) = 0;
    virtual bool Cancelled() const = 0;
    // Whether a status text set now would be seen. A window that redraws at a limited rate
    // says no between redraws, so that a transfer builds its per-record text only when shown.
    virtual bool WantsText() const { return true; }

    int OffsetPos(int n) { return SetPos(GetPos() + n); }
    int StepIt() { return SetPos(GetPos() + GetStep()); }
};

} // namespace velquist
