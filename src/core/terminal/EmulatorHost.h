#pragma once

#include "ui/Progress.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace velquist {

// What the command interpreter needs from the window (or the CLI, or a test) it runs in.
class EmulatorHost {
public:
    virtual ~EmulatorHost() = default;

    // A progress window for a macro, a DELAY, a WAITFOR or a report capture.
    virtual std::unique_ptr<Progress> CreateProgress() = 0;
    // Runs ExecuteCommand again once pending input has been handled: one macro line a turn.
    virtual void PostNextLine() = 0;
    // EXIT: closes the terminal.
    virtual void CloseEmulator() = 0;
    // PROMPT: shows the text and waits until the person has read it.
    virtual void Prompt(std::string_view text) = 0;
    // A line was added to the transcript (CR LF included), or the transcript was emptied.
    virtual void LineAdded(const std::string& line) { (void)line; }
    virtual void TranscriptCleared() {}
};

// A host that runs the posted lines in a loop of its own (the CLI and tests).
class LoopHost : public EmulatorHost {
public:
    void PostNextLine() override { m_posted = true; }
    bool TakePosted() { return std::exchange(m_posted, false); }

private:
    bool m_posted = false;
};

} // namespace velquist
