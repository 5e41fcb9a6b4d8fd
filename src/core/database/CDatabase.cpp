/*
 * Keeps a driver database's records as a sorted vector of strings and converts them to and from
 * the .3DB text layout. Every way in (InsertSorted, Replace and Load) places records by
 * upper_bound, so the vector stays in byte order and a record's index can change after any
 * insertion. Load parses into a scratch database and moves its records in only at the end, and
 * Save writes them back in that same order.
 */
#include "database/CDatabase.h"

#include "text/Format.h"
#include "ui/Ui.h"

#include <algorithm>
#include <optional>

namespace velquist {

CDatabase::CDatabase(Ui* ui) : m_ui(ui) {}

// Tells the observers that the database is closing while m_records still exists, so they can still
// read it. The base destructor then sends nothing more.
CDatabase::~CDatabase() { NotifyClosing(); }

bool CDatabase::OnNewDocument()
{
    m_name = kNewName;
    m_reserved = 0;
    m_records.clear();
    return true;
}

std::size_t CDatabase::InsertSorted(std::string text)
{
    // std::string compares as unsigned bytes, as strcmp does.
    const auto at = std::upper_bound(m_records.begin(), m_records.end(), text);
    // With records {"A1","B2"}, inserting "A1" lands at index 1, after the equal record, and 1 is
    // returned.
    return std::size_t(m_records.insert(at, std::move(text)) - m_records.begin());
}

void CDatabase::RemoveAt(std::size_t index)
{
    // An index past the end is ignored.
    if (index < m_records.size())
        m_records.erase(m_records.begin() + std::ptrdiff_t(index));
}

std::size_t CDatabase::Replace(std::size_t index, std::string text)
{
    RemoveAt(index);
    // The returned index is the text's new place, which may differ from index.
    return InsertSorted(std::move(text));
}

std::string CDatabase::GetField(std::string_view record, int n)
{
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t comma = record.find(',', start);
        if (comma == std::string_view::npos)
            return {};
        start = comma + 1;
    }
    std::size_t end = record.find(',', start);
    if (end == std::string_view::npos)
        end = record.size();
    // For "ABC, Bob ,x" and n = 1 the field is " Bob " and the result is "Bob ": only the leading
    // blanks go.
    std::string_view field = record.substr(start, end - start);
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    return std::string(field);
}

std::vector<std::uint8_t> CDatabase::Save() const
{
    std::optional<WaitCursor> wait;
    if (m_ui)
        wait.emplace(*m_ui);
    std::vector<std::uint8_t> file;
    for (const std::string& record : m_records) {
        file.insert(file.end(), record.begin(), record.end());
        file.push_back('\r');
        file.push_back('\n');
    }
    return file;
}

bool CDatabase::Load(std::span<const std::uint8_t> file, std::string& error)
{
    std::optional<WaitCursor> wait;
    if (m_ui)
        wait.emplace(*m_ui);
    // Collected apart, so that a refused file changes nothing.
    CDatabase loaded;
    std::string line;
    int number = 1; // of the line being read; CR LF ends one line
    bool afterCr = false;
    for (std::uint8_t b : file) {
        if (b == '\r' || b == '\n') {
            if (!line.empty())
                loaded.InsertSorted(std::move(line));
            line.clear();
            if (!(b == '\n' && afterCr))
                ++number;
            afterCr = b == '\r';
            continue;
        }
        afterCr = false;
        if (b == 0) {
            error = Format("Line %d of the file holds a NUL byte: this is not a driver database file.", number);
            return false;
        }
        // The check comes before the push, so a line of exactly 255 characters passes and the
        // 256th byte refuses the file.
        if (line.size() == kMaxLine) {
            error = Format("Line %d of the file is longer than %d characters: the file cannot be read.", number,
                           int(kMaxLine));
            return false;
        }
        line.push_back(char(b));
    }
    // A last line without its line end (a file from a text editor) is still a card.
    if (!line.empty())
        loaded.InsertSorted(std::move(line));
    // The name and the reserved field are left as they were.
    m_records = std::move(loaded.m_records);
    return true;
}

} // namespace velquist
