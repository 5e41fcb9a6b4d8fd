// The macro file (.MAC) loader and its line fetch. The lines must give the file back (LF
// between them; a CR before an LF is dropped); a fetch returns only lines of the file that are
// for the terminal, and never runs away inside a GOTO loop (it gives way or ends).
#include "terminal/CMacro.h"
#include "terminal/CommandWords.h"
#include "terminal/TerminalSession.h"

#include "FuzzCheck.h"
#include "ScriptedUi.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace velquist;

namespace {

bool forMacro(const std::string& line)
{
    for (const char* word : {"GOTO", "LOG", "SHELL", "IF", "LET", "ENDIF"})
        if (CommandWords::StartsWith(line, word))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = CMacro::SplitLines(text);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].find('\n') == std::string::npos);
        joined += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    }
    // Without CRs the lines are the file, its last line end aside.
    if (text.find('\r') == std::string::npos)
        FUZZ_CHECK(joined == (!text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text));

    // LOG lines would create files: only the fetch of macros without them is run.
    if (std::any_of(lines.begin(), lines.end(),
                    [](const std::string& l) { return CommandWords::StartsWith(l, "LOG"); }))
        return 0;
    TerminalSession session;
    test::ScriptedUi ui;
    CMacro macro(lines, session, ui);
    for (int fetch = 0; fetch < 64 && macro.State() == CMacro::Running; ++fetch) {
        const std::string line = macro.GetNextLine();
        if (macro.State() == CMacro::Running && !macro.Yielded()) {
            FUZZ_CHECK(std::find(lines.begin(), lines.end(), line) != lines.end());
            FUZZ_CHECK(!forMacro(line));
        }
    }
    return 0;
}
