#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// A small strict reader of comma-separated values as spreadsheets write them: cells separated
// by commas, rows ended by CR LF, LF or CR; a cell in double quotes may hold commas, line
// breaks and doubled quotes (""). A quote inside an unquoted cell, or text after a closing
// quote, makes the text unreadable. A UTF-8 byte-order mark at the start is skipped.
class CsvReader {
public:
    struct Row {
        int line = 0; // where the row starts, 1-based
        std::vector<std::string> cells;
    };

    explicit CsvReader(std::string_view text);

    // The next row, or nothing at the end or after a fault (then Error() says where). Empty
    // lines are skipped.
    std::optional<Row> Next();
    const std::string& Error() const { return m_error; }

private:
    bool readCell(std::string& cell, bool& rowEnds);
    void endOfLine();

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::string m_error;
};

} // namespace velquist
