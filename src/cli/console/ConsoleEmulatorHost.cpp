/*
 * Connects the terminal emulator to the console: progress goes to a ConsoleProgress on the shared
 * ConsoleLine, prompts are printed there and can wait for Enter, and transcript lines go to
 * standard output.
 */
#include "console/ConsoleEmulatorHost.h"

#include "console/ConsoleLine.h"
#include "console/ConsoleProgress.h"

#include <iostream>

namespace velquist::cli {

std::unique_ptr<Progress> ConsoleEmulatorHost::CreateProgress() { return std::make_unique<ConsoleProgress>(m_line); }

void ConsoleEmulatorHost::Prompt(std::string_view text)
{
    if (!m_waitAtPrompts) {
        m_line.Print(std::string(text));
        return;
    }
    m_line.Print(std::string(text) + " [press Enter]");
    std::string answer;
    // The line read from standard input is discarded; only the wait for Enter matters.
    std::getline(std::cin, answer);
}

void ConsoleEmulatorHost::LineAdded(const std::string& line)
{
    std::string text = line;
    // A trailing CR LF becomes a single LF, so "OK\r\n" prints as "OK\n"; any other ending is left
    // as it is.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.replace(text.size() - 2, 2, "\n");
    std::cout << text << std::flush;
}

} // namespace velquist::cli
