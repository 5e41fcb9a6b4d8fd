#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

class TerminalSession;
class Ui;

// One running macro file: its lines, the line to fetch next, and the macro that called it
// (which it keeps, so that ending or cancelling the innermost macro hands back, or drops, the
// whole stack). Lines for the macro itself (GOTO, LOG, SHELL, IF/LET/ENDIF) are handled here;
// every other line goes back to the terminal, which executes it.
class CMacro {
public:
    enum State { NoFile = 0, Loaded = 1, Running = 2, Recording = 3, Ended = 4 };
    enum Error {
        NoError = 0,
        OutOfMemory = 1,
        ArgumentOutOfRange = 2,
        MacroRunning = 3,
        Recording_ = 4,
        FileNotFound = 5,
        CannotCreate = 6,
        LabelNotDefined = 7,
        EndOfFile = 8,
        LastError = 9
    };
    // Lines handled inside one fetch before the terminal gets its turn (a GOTO loop over
    // skipped lines must not stop the window).
    static constexpr int kLinesPerFetch = 256;

    // Loads the file (".MAC" is appended to a name without a dot when the name itself does
    // not exist) and starts it; m_error != 0 afterwards means it cannot run.
    CMacro(const std::filesystem::path& fileName, std::unique_ptr<CMacro> parent, TerminalSession& session, Ui& ui);
    // A macro of the given lines (for the loader's fuzz target and tests).
    CMacro(std::vector<std::string> lines, TerminalSession& session, Ui& ui);

    // The lines of a macro file: split at LF, a CR before it dropped, as a text-mode read.
    static std::vector<std::string> SplitLines(std::string_view text);

    // The next line for the terminal; an empty text with the state Ended when the macro has
    // ended. Yielded() tells a fetch that ran out of kLinesPerFetch and has no line yet.
    std::string GetNextLine();
    bool Yielded() const { return m_yielded; }
    // 1 handled here, -1 the macro stops, 0 the terminal executes it.
    int ProcessLine(const std::string& line);
    std::string GetErrorText() const;
    static const char* ErrorText(int error);

    int State() const { return m_state; }
    int ErrorCode() const { return m_error; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    CMacro* Parent() const { return m_parent.get(); }
    std::unique_ptr<CMacro> TakeParent() { return std::move(m_parent); }

private:
    void start();
    int gotoLabel(const std::string& line);
    int log(const std::string& line);
    int shell(const std::string& line);

    std::vector<std::string> m_lines;
    std::unique_ptr<CMacro> m_parent;
    int m_state = NoFile;
    int m_error = NoError;
    std::size_t m_line = 0;
    bool m_yielded = false;
    TerminalSession& m_session;
    Ui& m_ui;
};

} // namespace velquist
