#pragma once

#include "ui/Ui.h"

// A Ui that passes everything on except message boxes, which it answers itself as a person
// declining would (Cancel, Abort, No). For work whose failure is not to be reported, such as
// building the data-item catalogue at start-up.
class QuietUi : public velquist::Ui {
public:
    explicit QuietUi(velquist::Ui& inner) : m_inner(inner) {}

    velquist::MsgResult MessageBox(std::string_view, velquist::MsgButtons buttons, velquist::MsgIcon,
                                   std::string_view) override
    {
        switch (buttons) {
        case velquist::MsgButtons::Ok: return velquist::MsgResult::Ok;
        case velquist::MsgButtons::AbortRetryIgnore: return velquist::MsgResult::Abort;
        case velquist::MsgButtons::YesNo: return velquist::MsgResult::No;
        default: return velquist::MsgResult::Cancel;
        }
    }
    std::optional<std::filesystem::path> ChooseOpenFile(std::string_view, std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> ChooseSaveFile(std::string_view, std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    std::optional<std::size_t> ChooseFromList(std::string_view, const std::vector<std::string>&) override
    {
        return std::nullopt;
    }
    void BeginWaitCursor() override { m_inner.BeginWaitCursor(); }
    void EndWaitCursor() override { m_inner.EndWaitCursor(); }
    void Beep() override {}
    void SetStatusText(std::string_view text) override { m_inner.SetStatusText(text); }
    bool OpenWithDefaultProgram(const std::filesystem::path&) override { return false; }
    int RunCommand(std::string_view) override { return -1; }

private:
    velquist::Ui& m_inner;
};
