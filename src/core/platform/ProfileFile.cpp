/*
 * Reads and edits an INI-style settings file, reading the whole file afresh on every call.
 * readLines splits the bytes into lines, lookUp scans them while tracking whether the latest
 * section header matches, and setLine edits the same line list in place. GetString and GetInt
 * post-process one looked-up value, and WriteStrings applies all settings to one line list before
 * a single atomic save.
 */
#include "platform/ProfileFile.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

namespace velquist {

namespace {

// Only spaces, tabs and CR count as blanks; a line of blanks alone gives an empty view.
std::string_view trim(std::string_view s)
{
    const char* blanks = " \t\r";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos)
        return {};
    std::size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// Compares byte by byte; each char is cast to unsigned char because tolower on a negative char is
// undefined.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The section name of a "[Name]" line, or nothing for other lines.
std::optional<std::string_view> sectionOf(std::string_view line)
{
    // Text after the first ']' is ignored, so "  [Comm] ; note" gives "Comm"; "[]" gives an empty
    // name.
    line = trim(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

// Key and value of a "Key=Value" line; comments and other lines give nothing.
std::optional<std::pair<std::string_view, std::string_view>> entryOf(std::string_view line)
{
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';')
        return std::nullopt;
    // Splits at the first '=', so the value may hold more: "A = b=c" gives ("A", "b=c").
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return std::pair{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    auto data = FileIo::ReadAll(path);
    if (!data)
        return lines;
    // A '\r' before each '\n' stays in its line, so "a\r\nb\n" gives "a\r" and "b", with no empty
    // last line; a missing file gives no lines.
    std::string text(data->begin(), data->end());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        lines.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

std::optional<std::string> lookUp(const std::filesystem::path& path, std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (const std::string& line : readLines(path)) {
        if (auto s = sectionOf(line)) {
            // Each header resets the match, so a key counts only under its nearest header; a
            // section named twice is searched in both places, first match winning.
            inSection = sameName(*s, section);
        } else if (inSection) {
            if (auto e = entryOf(line); e && sameName(e->first, key))
                return std::string(e->second);
        }
    }
    return std::nullopt;
}

// Sets the key in the lines of a settings file, adding the key or the section at its end when
// missing, and keeps every other line.
void setLine(std::vector<std::string>& lines, std::string_view section, std::string_view key, std::string_view value)
{
    const std::string entry = std::string(key) + "=" + std::string(value);
    bool inSection = false;
    // For ["[A]","x=1","","[B]"], adding y to A gives insertAt 2, so the blank line stays before
    // "[B]".
    std::optional<std::size_t> insertAt; // after the last non-blank line of the section
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto s = sectionOf(lines[i])) {
            // Stops at the header after the first matching section, so a later section of the same
            // name is never edited.
            if (inSection)
                break;
            inSection = sameName(*s, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection) {
            if (auto e = entryOf(lines[i]); e && sameName(e->first, key)) {
                // A CRLF line keeps its '\r', so the replaced line ends as before.
                bool cr = !lines[i].empty() && lines[i].back() == '\r';
                lines[i] = entry + (cr ? "\r" : "");
                return;
            }
            if (!trim(lines[i]).empty())
                insertAt = i + 1;
        }
    }
    if (insertAt) {
        lines.insert(lines.begin() + std::ptrdiff_t(*insertAt), entry);
    } else {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
}

} // namespace

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view def,
                                   std::size_t maxChars) const
{
    std::string value;
    if (auto v = lookUp(m_path, section, key)) {
        value = *v;
        // One pair of equal quotes is stripped: "'abc'" gives abc, while "'abc\"" stays as it is;
        // the default is never unquoted.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    } else {
        value = std::string(def);
    }
    if (value.size() > maxChars)
        value.resize(maxChars);
    return value;
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int def) const
{
    auto v = lookUp(m_path, section, key);
    if (!v)
        return def;
    std::string_view s = *v;
    // from_chars takes a '-' but not a '+', so the plus is dropped first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int n = 0;
    // Parsing stops at the first non-digit, so "12abc" gives 12; with no digits or an out-of-range
    // number n keeps 0.
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) const
{
    return WriteStrings({{std::string(section), std::string(key), std::string(value)}});
}

bool ProfileFile::WriteStrings(const std::vector<Setting>& settings) const
{
    std::vector<std::string> lines = readLines(m_path);
    // Settings go in order, so a later one for the same section and key overwrites an earlier one.
    for (const Setting& s : settings)
        setLine(lines, s.section, s.key, s.value);

    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    std::error_code ec; // a missing folder is created; a failure shows up in the write below
    if (m_path.has_parent_path())
        std::filesystem::create_directories(m_path.parent_path(), ec);
    return FileIo::WriteAtomically(m_path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace velquist
