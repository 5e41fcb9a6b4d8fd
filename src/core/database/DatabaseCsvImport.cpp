/*
 * Turns CSV text into database records in three passes. The header row is matched to the five card
 * columns. Each following row is encoded to the controller's code page, trimmed, checked with
 * DatabaseRecord::Check and joined. Only when the reader ends without error are the joined records
 * inserted into the document. A row that fails a step is noted in Result::refused with its line
 * and skipped, and a header or reader error ends the import with Result::error and leaves the
 * document untouched.
 */
#include "database/DatabaseCsvImport.h"

#include "database/CDatabase.h"
#include "database/DatabaseRecord.h"
#include "text/CharacterSet.h"
#include "text/CsvReader.h"
#include "text/Format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace velquist {

namespace {

enum Column { Key, Field1, Field2, Field3, Pin, kColumns };

// The header texts each column answers to.
const std::array<std::vector<std::string_view>, kColumns> kHeaders = {{
    {"ID Number", "Key", "Card"},
    {"Field #1", "Name"},
    {"Field #2"},
    {"Field #3"},
    {"PIN"},
}};

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool sameNoCase(std::string_view a, std::string_view b)
{
    // std::ranges::equal returns false for texts of different lengths, and the unsigned char cast
    // keeps tolower defined for bytes above 127.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<Column> columnNamed(std::string_view header)
{
    for (int c = 0; c < kColumns; ++c)
        for (std::string_view name : kHeaders[std::size_t(c)])
            if (sameNoCase(trimmed(header), name))
                return Column(c);
    return std::nullopt;
}

// A cell in the controller's code page; nothing when it holds a character the display
// cannot show (the encoder marks those with a NUL, which no cell may hold either).
std::optional<std::string> controllerText(const std::string& cell)
{
    std::string bytes = CharacterSet::EncodeFromUtf8(0, cell, '\0');
    if (bytes.find('\0') != std::string::npos)
        return std::nullopt;
    return bytes;
}

} // namespace

DatabaseCsvImport::Result DatabaseCsvImport::Import(std::string_view csv, CDatabase& doc)
{
    Result result;
    CsvReader reader(csv);
    const std::optional<CsvReader::Row> header = reader.Next();
    if (!header) {
        result.error = reader.Error().empty() ? "the file has no header row" : reader.Error();
        return result;
    }
    // Holds the header position of each Column, or -1 when the file has no such column. The cells
    // of a missing column stay empty, so a missing PIN reads as 0.
    std::array<int, kColumns> position;
    position.fill(-1);
    for (std::size_t i = 0; i < header->cells.size(); ++i) {
        const std::optional<Column> column = columnNamed(header->cells[i]);
        if (!column) {
            result.error = "column \"" + header->cells[i] +
                           "\" is not a field of a card (ID Number, Field #1, Field #2, Field #3, PIN)";
            return result;
        }
        // Two headers naming the same column, such as "Key" and "Card", refuse the file.
        if (position[*column] >= 0) {
            result.error = "column \"" + header->cells[i] + "\" comes twice";
            return result;
        }
        position[*column] = int(i);
    }
    if (position[Key] < 0) {
        result.error = "the header row has no \"ID Number\" column";
        return result;
    }

    std::vector<std::string> records;
    std::vector<std::string> refused;
    while (const std::optional<CsvReader::Row> row = reader.Next()) {
        auto refuse = [&](const std::string& why) { refused.push_back(Format("line %d: ", row->line) + why); };
        if (row->cells.size() != header->cells.size()) {
            refuse(Format("%d cells where the header has %d", int(row->cells.size()), int(header->cells.size())));
            continue;
        }
        std::array<std::string, kColumns> cell;
        bool readable = true;
        // Stops at the first cell the display cannot show, and that row is refused with the single
        // character message.
        for (int c = 0; c < kColumns && readable; ++c) {
            if (position[c] < 0)
                continue;
            const std::optional<std::string> text = controllerText(row->cells[std::size_t(position[c])]);
            readable = text.has_value();
            if (text)
                cell[c] = std::string(trimmed(*text));
        }
        if (!readable) {
            refuse(DatabaseRecord::kCharacterText);
            continue;
        }
        const std::string message =
            DatabaseRecord::Check(cell[Key], cell[Pin], cell[Field1], cell[Field2], cell[Field3]);
        if (!message.empty()) {
            refuse(message);
            continue;
        }
        records.push_back(DatabaseRecord::From(cell[Key], cell[Pin], cell[Field1], cell[Field2], cell[Field3]).Join());
    }
    // A reader error found after some rows were read still discards them all, because the records
    // are only inserted below.
    if (!reader.Error().empty()) {
        result.error = reader.Error();
        return result;
    }
    result.refused = std::move(refused);
    result.imported = int(records.size());
    for (std::string& record : records)
        doc.InsertSorted(std::move(record));
    return result;
}

} // namespace velquist
