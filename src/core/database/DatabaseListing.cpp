/*
 * Builds the six-column record listing. Cells splits one record into the key, the HID card number,
 * the PIN and fields 1..3. Show decodes every cell to UTF-8, measures each column in characters
 * and pads the cells into aligned lines.
 */
#include "database/DatabaseListing.h"

#include "database/CDatabase.h"
#include "database/HidKey.h"
#include "text/CharacterSet.h"

#include <algorithm>

namespace velquist {

namespace {

// Characters, not bytes, of a UTF-8 text: the width it takes in a terminal's column.
std::size_t width(const std::string& utf8)
{
    // Counts the bytes whose top two bits are not 10, so UTF-8 continuation bytes add nothing and
    // "é" counts as 1.
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

std::array<std::string, DatabaseListing::kColumns> DatabaseListing::Cells(std::string_view record)
{
    const std::string key = CDatabase::GetField(record, 0);
    const auto card = HidKey::CardNumber(key);
    return {key,
            card ? std::to_string(*card) : std::string(),
            CDatabase::GetField(record, 4),
            CDatabase::GetField(record, 1),
            CDatabase::GetField(record, 2),
            CDatabase::GetField(record, 3)};
}

std::vector<std::string> DatabaseListing::Show(const CDatabase& doc)
{
    std::vector<std::array<std::string, kColumns>> rows;
    rows.push_back({});
    std::copy(kHeaders.begin(), kHeaders.end(), rows.back().begin());
    for (const std::string& record : doc.Records()) {
        rows.push_back(Cells(record));
        for (std::string& cell : rows.back())
            cell = CharacterSet::DecodeToUtf8(0, cell);
    }
    std::array<std::size_t, kColumns> widths{};
    for (const auto& row : rows)
        for (std::size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], width(row[c]));
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < kColumns; ++c) {
            line += row[c];
            if (c + 1 < kColumns)
                line.append(widths[c] - width(row[c]) + 2, ' ');
        }
        // When a line is all blanks, npos + 1 wraps to 0 and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace velquist
