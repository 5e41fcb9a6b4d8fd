#pragma once

#include "ui/Ui.h"

#include <string>

namespace velquist::cli {

class ConsoleLine;

// The interaction seam without a window: every message goes to standard error, and each
// question gets the fixed answer that a script chose beforehand. Abort/Retry/Ignore boxes
// take the --on-error answer; a retry that keeps failing is not repeated forever: the fourth
// time the same box comes up without the transfer moving on, it is answered Abort.
class ConsoleUi : public Ui {
public:
    enum class OnError { Abort, Retry, Ignore };
    static constexpr int kMaxRetries = 3;

    ConsoleUi(ConsoleLine& line, OnError onError) : m_line(line), m_onError(onError) {}

    MsgResult MessageBox(std::string_view text, MsgButtons buttons, MsgIcon icon, std::string_view caption) override;
    // There is nobody to pick a file: the commands name their files on the command line.
    std::optional<std::filesystem::path> ChooseOpenFile(std::string_view title, std::string_view defaultName,
                                                        std::string_view filter) override;
    std::optional<std::filesystem::path> ChooseSaveFile(std::string_view title, std::string_view defaultName,
                                                        std::string_view filter) override;
    // Nobody to ask either: a command works on the one configuration its options describe.
    std::optional<std::size_t> ChooseFromList(std::string_view title, const std::vector<std::string>& lines) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void Beep() override {}
    void SetStatusText(std::string_view) override {}
    bool OpenWithDefaultProgram(const std::filesystem::path& file) override;
    int RunCommand(std::string_view commandLine) override;

    // How many message boxes were shown.
    int MessageCount() const { return m_messages; }

private:
    MsgResult answerFailure(std::string_view text, MsgResult retry, MsgResult giveUp);

    ConsoleLine& m_line;
    OnError m_onError;
    int m_messages = 0;
    std::string m_lastFailure; // the text of the last box answered Retry
    int m_retries = 0;
    unsigned m_markAtRetry = 0;
};

} // namespace velquist::cli
