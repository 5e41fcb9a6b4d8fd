/*
 * Answers message boxes and other questions with no one to ask: each box is printed through
 * ConsoleLine and gets a fixed answer, except boxes offering Retry, whose answer follows the
 * OnError setting and a retry limit that resets once the transfer moves on. File choosers return
 * nothing, a list is answered only when it has a single entry, and RunCommand runs a shell
 * command.
 */
#include "console/ConsoleUi.h"

#include "console/ConsoleLine.h"

#include <cstdlib>
#include <sys/wait.h>

namespace velquist::cli {

namespace {

const char* answerName(MsgResult r)
{
    switch (r) {
    case MsgResult::Ok: return "OK";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Abort: return "Abort";
    case MsgResult::Retry: return "Retry";
    case MsgResult::Ignore: return "Ignore";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
    }
    return "?";
}

} // namespace

MsgResult ConsoleUi::MessageBox(std::string_view text, MsgButtons buttons, MsgIcon, std::string_view caption)
{
    // m_messages counts every box shown, whatever its buttons.
    ++m_messages;
    std::string shown = caption.empty() ? std::string(text) : std::string(caption) + ": " + std::string(text);
    MsgResult answer = MsgResult::Ok;
    switch (buttons) {
    case MsgButtons::Ok:
    // Boxes without a retry choice get their affirmative answer, OK or Yes.
    case MsgButtons::OkCancel: answer = MsgResult::Ok; break;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: answer = MsgResult::Yes; break;
    case MsgButtons::AbortRetryIgnore: answer = answerFailure(text, MsgResult::Retry, MsgResult::Abort); break;
    case MsgButtons::RetryCancel: answer = answerFailure(text, MsgResult::Retry, MsgResult::Cancel); break;
    }
    // Only a box that offers a real choice says which answer it got.
    if (buttons == MsgButtons::AbortRetryIgnore || buttons == MsgButtons::RetryCancel)
        shown += std::string("\n  -> ") + answerName(answer);
    m_line.Print(shown);
    return answer;
}

MsgResult ConsoleUi::answerFailure(std::string_view text, MsgResult retry, MsgResult giveUp)
{
    // OnError::Retry asks for a retry, Ignore maps to Ignore on Abort/Retry/Ignore boxes and to
    // Cancel on Retry/Cancel boxes, and any other setting gives up.
    MsgResult wanted = giveUp;
    if (m_onError == OnError::Retry)
        wanted = retry;
    else if (m_onError == OnError::Ignore)
        wanted = giveUp == MsgResult::Abort ? MsgResult::Ignore : MsgResult::Cancel;
    // Any answer other than retry clears the remembered failure, so a later retry starts counting
    // from zero.
    if (wanted != retry) {
        m_lastFailure.clear();
        m_retries = 0;
        return wanted;
    }
    // The same failure again, with no progress since the last retry, counts towards the
    // limit; another failure, or one after the transfer moved on, starts afresh.
    if (text != m_lastFailure || m_line.ProgressMark() != m_markAtRetry) {
        m_lastFailure = text;
        m_retries = 0;
    }
    // The mark is taken at every retry, so any progress made before the next failure shows up as a
    // changed mark.
    m_markAtRetry = m_line.ProgressMark();
    // After kMaxRetries retries of the same stuck failure the box gives up, and the memory is
    // cleared for whatever fails next.
    if (m_retries >= kMaxRetries) {
        m_lastFailure.clear();
        m_retries = 0;
        return giveUp;
    }
    ++m_retries;
    return retry;
}

std::optional<std::filesystem::path> ConsoleUi::ChooseOpenFile(std::string_view, std::string_view, std::string_view)
{
    return std::nullopt;
}

std::optional<std::filesystem::path> ConsoleUi::ChooseSaveFile(std::string_view, std::string_view, std::string_view)
{
    return std::nullopt;
}

std::optional<std::size_t> ConsoleUi::ChooseFromList(std::string_view title, const std::vector<std::string>& lines)
{
    // A single entry is chosen without asking, while zero or several entries give no choice.
    if (lines.size() == 1)
        return 0;
    m_line.Print(std::string(title) + ": nobody to choose at the console; nothing was chosen");
    return std::nullopt;
}

bool ConsoleUi::OpenWithDefaultProgram(const std::filesystem::path& file)
{
    // No desktop to hand the file to; say where it is instead.
    m_line.Print("See " + file.string());
    return false;
}

int ConsoleUi::RunCommand(std::string_view commandLine)
{
    // std::system returns -1 when no shell could be run, and a command ended by a signal fails
    // WIFEXITED; both give -1, and otherwise the command's own exit code is returned.
    const int status = std::system(std::string(commandLine).c_str());
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace velquist::cli
