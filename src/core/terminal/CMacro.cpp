/*
 * Loads a macro file and feeds its lines to a terminal session. The file name is matched whatever
 * its case, and ".MAC" is added when the name has no dot. The text is split into lines, and start
 * moves a loaded macro to Running. Each GetNextLine call carries out GOTO, LOG and SHELL itself,
 * passes over IF, LET and ENDIF, and returns the first other line. m_line is the read position
 * that GetNextLine advances and gotoLabel moves. An empty return with the state Ended means the
 * end of the file or an error left in m_error.
 */
#include "terminal/CMacro.h"

#include "terminal/CommandWords.h"
#include "terminal/TerminalSession.h"
#include "ui/Ui.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace velquist {

namespace {

bool isFile(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CommandWords::StartsWith(a, b);
}

// The file itself, or else the one whose folders and name match it whatever their case: the
// command line upper-cases what is typed first, and macro files come from a world where case
// does not count. Empty when there is none.
std::filesystem::path resolveCase(const std::filesystem::path& name)
{
    if (isFile(name))
        return name;
    std::filesystem::path resolved;
    // Walks the path part by part. A part that exists is kept as typed. One that does not is
    // looked up in its folder, which is the current folder for the first part of a relative path.
    // When several entries match, the one listed last wins.
    for (const auto& part : name) {
        std::filesystem::path next = resolved / part;
        std::error_code ec;
        if (!std::filesystem::exists(next, ec)) {
            const std::filesystem::path folder = resolved.empty() ? std::filesystem::path(".") : resolved;
            std::filesystem::path match;
            for (auto it = std::filesystem::directory_iterator(folder, ec);
                 !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
                if (sameName(it->path().filename().string(), part.string()))
                    match = it->path().filename();
            if (match.empty())
                return {};
            next = resolved / match;
        }
        resolved = next;
    }
    return isFile(resolved) ? resolved : std::filesystem::path();
}

// The file to load: the name itself, or (only for a name without a dot) the name with ".MAC".
std::filesystem::path findFile(const std::filesystem::path& name)
{
    if (auto file = resolveCase(name); !file.empty())
        return file;
    // A name like RUN.TXT that cannot be found gives nothing, while RUN falls back to RUN.MAC.
    if (name.filename().string().find('.') != std::string::npos)
        return {};
    std::filesystem::path withExtension = name;
    withExtension += ".MAC";
    return resolveCase(withExtension);
}

} // namespace

CMacro::CMacro(const std::filesystem::path& fileName, std::unique_ptr<CMacro> parent, TerminalSession& session, Ui& ui)
    : m_parent(std::move(parent)), m_session(session), m_ui(ui)
{
    if (fileName.empty())
        return;
    const std::filesystem::path file = findFile(fileName);
    // Read in binary so that line ends reach SplitLines unchanged, and SplitLines drops the CR
    // before each LF.
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        m_error = FileNotFound;
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    m_lines = SplitLines(text.str());
    m_state = Loaded;
    start();
}

CMacro::CMacro(std::vector<std::string> lines, TerminalSession& session, Ui& ui)
    : m_lines(std::move(lines)), m_state(Loaded), m_session(session), m_ui(ui)
{
    start();
}

std::vector<std::string> CMacro::SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        // For "A\r\nB\n" the lines are A and B. A final line break adds no empty line, but an
        // empty line between two breaks is kept.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void CMacro::start()
{
    switch (m_state) {
    case Recording: m_error = Recording_; break;
    case NoFile: m_error = FileNotFound; break;
    case Ended: m_error = EndOfFile; break;
    case Loaded:
        m_state = Running;
        m_error = NoError;
        break;
    // A macro that is already running keeps its state and its error.
    default: break;
    }
}

std::string CMacro::GetNextLine()
{
    m_yielded = false;
    // At most kLinesPerFetch lines are handled per call. When all of them were commands carried
    // out here, the call returns empty with m_yielded set and the state still Running, so the
    // caller can come back for more.
    for (int handled = 0; handled < kLinesPerFetch; ++handled) {
        if (m_line >= m_lines.size()) {
            m_error = EndOfFile;
            m_state = Ended;
            return {};
        }
        const std::string line = m_lines[m_line++];
        const int result = ProcessLine(line);
        // A negative result ends the macro with whatever error the command left.
        if (result < 0) {
            m_state = Ended;
            return {};
        }
        if (result == 0)
            return line;
    }
    m_yielded = true;
    return {};
}

int CMacro::ProcessLine(const std::string& line)
{
    if (CommandWords::StartsWith(line, "GOTO"))
        return gotoLabel(line);
    if (CommandWords::StartsWith(line, "LOG"))
        return log(line);
    if (CommandWords::StartsWith(line, "SHELL"))
        return shell(line);
    if (CommandWords::StartsWith(line, "IF") || CommandWords::StartsWith(line, "LET") ||
        CommandWords::StartsWith(line, "ENDIF"))
        return 1;
    return 0;
}

int CMacro::gotoLabel(const std::string& line)
{
    // "GOTO LOOP" looks for the line "LOOP:" exactly, first below, then from the top.
    const std::string target = CommandWords::After(line, 5) + ":";
    // The jump lands on the line after the label, so the label line itself is never returned. The
    // wrapped search also covers the GOTO line and every line above it.
    for (std::size_t i = m_line; i < m_lines.size(); ++i)
        if (m_lines[i] == target) {
            m_line = i + 1;
            return 1;
        }
    for (std::size_t i = 0; i < m_line && i < m_lines.size(); ++i)
        if (m_lines[i] == target) {
            m_line = i + 1;
            return 1;
        }
    m_error = LabelNotDefined;
    m_state = Ended;
    return -1;
}

int CMacro::log(const std::string& line)
{
    // LOG toggles. While a log is open, LOG closes it whatever follows the word. Otherwise
    // OpenLog's result becomes the line's result, so it decides, as for ProcessLine, whether the
    // macro goes on.
    if (m_session.Logging()) {
        m_session.CloseLog();
        return 1;
    }
    return m_session.OpenLog(CommandWords::After(line, 3));
}

int CMacro::shell(const std::string& line)
{
    // The SHELL line itself is written to an open log with CR LF before the command runs. A SHELL
    // with nothing after it does only that.
    if (m_session.Logging())
        m_session.WriteLog(line + "\r\n");
    // The macro's own command line, run as it stands and waited for.
    const std::string command = CommandWords::After(line, 6);
    if (!command.empty())
        m_ui.RunCommand(command);
    return 1;
}

const char* CMacro::ErrorText(int error)
{
    static const char* const texts[] = {"No error",
                                        "Out of memory",
                                        "Command argument out of range",
                                        "Cannot perform operation while macro running",
                                        "Cannot perform operation while recording",
                                        "File not found",
                                        "Unable to create file",
                                        "Label not defined",
                                        "End of file",
                                        "LAST ERROR"};
    // Any code outside 0..LastError gives the entry at LastError.
    if (error < 0 || error > LastError)
        return texts[LastError];
    return texts[error];
}

std::string CMacro::GetErrorText() const { return ErrorText(m_error); }

} // namespace velquist
