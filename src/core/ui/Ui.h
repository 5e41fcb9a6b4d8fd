#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// The buttons of a message box.
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNo, YesNoCancel, RetryCancel };

enum class MsgIcon { None, Information, Warning, Error, Question };

// The button pressed; the numbers are the classic dialog results that callers compare with.
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Everything core must ask or tell a person goes through this seam: Qt dialogs in the
// window, console text and fixed answers in the CLI, a scripted recorder in tests.
class Ui {
public:
    virtual ~Ui() = default;

    virtual MsgResult MessageBox(std::string_view text, MsgButtons buttons = MsgButtons::Ok,
                                 MsgIcon icon = MsgIcon::None, std::string_view caption = {}) = 0;
    // `filter` in the form "Description (*.EXT)"; nothing when the person cancels.
    virtual std::optional<std::filesystem::path> ChooseOpenFile(std::string_view title, std::string_view defaultName,
                                                                std::string_view filter) = 0;
    virtual std::optional<std::filesystem::path> ChooseSaveFile(std::string_view title, std::string_view defaultName,
                                                                std::string_view filter) = 0;
    // A list to pick one line from ("Select an Entry from the List"): the 0-based index of the
    // line chosen, nothing when the person cancels or chooses none.
    virtual std::optional<std::size_t> ChooseFromList(std::string_view title,
                                                      const std::vector<std::string>& lines) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual void Beep() = 0;
    virtual void SetStatusText(std::string_view text) = 0;
    virtual bool OpenWithDefaultProgram(const std::filesystem::path& file) = 0;
    // Runs a command line and waits for it; returns its exit status, or -1 when it could not
    // be started.
    virtual int RunCommand(std::string_view commandLine) = 0;
};

// Shows the wait cursor for the life of the object.
class WaitCursor {
public:
    explicit WaitCursor(Ui& ui) : m_ui(ui) { m_ui.BeginWaitCursor(); }
    ~WaitCursor() { m_ui.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Ui& m_ui;
};

} // namespace velquist
