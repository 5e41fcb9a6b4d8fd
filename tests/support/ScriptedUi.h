#pragma once

#include "ui/Progress.h"
#include "ui/Ui.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <string>
#include <vector>

namespace velquist::test {

// A Ui that records every message and answers from a prepared list (OK, or the first button
// of the set, when the list is empty), so tests assert the system's exact texts.
class ScriptedUi : public Ui {
public:
    std::vector<std::string> messages;
    std::deque<MsgResult> answers;
    std::deque<std::filesystem::path> files;
    std::vector<std::string> statusTexts;
    std::vector<std::string> commands;
    // The lists offered by ChooseFromList, and the answers to them (nothing chosen when empty).
    std::vector<std::vector<std::string>> lists;
    std::deque<std::optional<std::size_t>> choices;
    int beeps = 0;
    int waitDepth = 0;
    // Files handed to the desktop, and the extensions it has no program for.
    std::vector<std::filesystem::path> opened;
    std::vector<std::string> noProgramFor;

    MsgResult MessageBox(std::string_view text, MsgButtons buttons, MsgIcon, std::string_view) override
    {
        messages.emplace_back(text);
        if (!answers.empty()) {
            MsgResult r = answers.front();
            answers.pop_front();
            return r;
        }
        switch (buttons) {
        case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgResult::Yes;
        case MsgButtons::RetryCancel: return MsgResult::Cancel;
        default: return MsgResult::Ok;
        }
    }
    std::optional<std::filesystem::path> ChooseOpenFile(std::string_view, std::string_view, std::string_view) override
    {
        return nextFile();
    }
    std::optional<std::filesystem::path> ChooseSaveFile(std::string_view, std::string_view, std::string_view) override
    {
        return nextFile();
    }
    std::optional<std::size_t> ChooseFromList(std::string_view, const std::vector<std::string>& lines) override
    {
        lists.push_back(lines);
        if (choices.empty())
            return std::nullopt;
        auto c = choices.front();
        choices.pop_front();
        return c;
    }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
    void Beep() override { ++beeps; }
    void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    bool OpenWithDefaultProgram(const std::filesystem::path& file) override
    {
        opened.push_back(file);
        return std::find(noProgramFor.begin(), noProgramFor.end(), file.extension().string()) == noProgramFor.end();
    }
    int RunCommand(std::string_view commandLine) override
    {
        commands.emplace_back(commandLine);
        return 0;
    }

private:
    std::optional<std::filesystem::path> nextFile()
    {
        if (files.empty())
            return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }
};

// A Progress that keeps its state and cancels after a given number of pumps (never by
// default).
class RecordingProgress : public Progress {
public:
    std::string caption = "Progress";
    std::vector<std::string> texts;
    int lower = 0, upper = 100, pos = 0, step = 1;
    int pumps = 0;
    int cancelAfterPumps = -1;
    bool cancelled = false;

    void SetCaption(std::string_view c) override { caption = c; }
    void SetText(std::string_view t) override { texts.emplace_back(t); }
    void SetRange(int lo, int up, int st) override { lower = lo, upper = up, step = st; }
    int SetPos(int p) override { return std::exchange(pos, p); }
    int GetPos() const override { return pos; }
    int SetStep(int s) override { return std::exchange(step, s); }
    int GetStep() const override { return step; }
    void Clear() override { pos = 0, cancelled = false; }
    void Hide() override {}
    void Show() override {}
    void PeekAndPump(bool, bool) override
    {
        ++pumps;
        if (cancelAfterPumps >= 0 && pumps >= cancelAfterPumps)
            cancelled = true;
    }
    bool Cancelled() const override { return cancelled; }
};

} // namespace velquist::test
