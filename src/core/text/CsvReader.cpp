/*
 * Reads CSV one row per Next call. Next skips line ends, then calls readCell until a cell ends the
 * row. readCell reads an optional quoted part, then plain text up to a comma or line end.
 * endOfLine advances m_pos and m_line together, and the first fault is kept in m_error, which
 * makes every later Next return nothing.
 */
#include "text/CsvReader.h"

#include "text/Format.h"

namespace velquist {

CsvReader::CsvReader(std::string_view text) : m_text(text)
{
    // Skips a UTF-8 byte-order mark at the very start.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
        m_pos = 3;
}

// Callers must stand on a CR or LF inside the text.
void CsvReader::endOfLine()
{
    // CR LF is one line end.
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
        ++m_pos;
    ++m_pos;
    ++m_line;
}

std::optional<CsvReader::Row> CsvReader::Next()
{
    if (!m_error.empty())
        return std::nullopt;
    // Blank lines are skipped here, so a row's line number is that of its first cell.
    while (m_pos < m_text.size() && (m_text[m_pos] == '\r' || m_text[m_pos] == '\n'))
        endOfLine();
    if (m_pos >= m_text.size())
        return std::nullopt;
    Row row;
    row.line = m_line;
    // A trailing comma ends a cell but not the row, so "a," and "a,\n" both give the cells "a" and
    // "".
    for (bool rowEnds = false; !rowEnds;) {
        std::string cell;
        if (!readCell(cell, rowEnds))
            return std::nullopt;
        row.cells.push_back(std::move(cell));
    }
    return row;
}

bool CsvReader::readCell(std::string& cell, bool& rowEnds)
{
    const bool quoted = m_pos < m_text.size() && m_text[m_pos] == '"';
    if (quoted) {
        // The opening line is kept so that an unclosed quote is reported where it began.
        const int start = m_line;
        for (++m_pos;; ++m_pos) {
            if (m_pos >= m_text.size()) {
                m_error = Format("line %d: a quoted cell is not closed", start);
                return false;
            }
            const char c = m_text[m_pos];
            if (c == '"') {
                // A doubled quote inside quotes becomes one quote character.
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                    cell.push_back('"');
                    ++m_pos;
                    continue;
                }
                ++m_pos;
                break;
            }
            // Line breaks inside quotes stay in the cell, and CR LF counts as a single line.
            if (c == '\n' || (c == '\r' && !(m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')))
                ++m_line;
            cell.push_back(c);
        }
    }
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c == ',') {
            ++m_pos;
            return true;
        }
        if (c == '\r' || c == '\n') {
            endOfLine();
            rowEnds = true;
            return true;
        }
        // After a closing quote, only a comma, a line end or the end of the text may follow.
        if (quoted || c == '"') {
            m_error = Format("line %d: %s", m_line,
                             quoted ? "text after the closing quote of a cell" : "a quote inside an unquoted cell");
            return false;
        }
        cell.push_back(c);
        ++m_pos;
    }
    // Text ending without a line end still closes the last row.
    rowEnds = true;
    return true;
}

} // namespace velquist
