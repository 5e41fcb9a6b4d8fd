#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velquist {

class CDatabase;

// Cards from a spreadsheet: a CSV file (UTF-8) whose header row names the columns, one card a
// row below it. Columns are found by their header, in any order and case: the key "ID Number"
// (or "Key" or "Card"), "Field #1" (or "Name"), "Field #2", "Field #3" and "PIN"; only the
// key is required. Every row is checked as the record dialog checks it, and a row it refuses
// is reported with its line and the dialog's message; the other rows become records.
class DatabaseCsvImport {
public:
    struct Result {
        // The file could not be read at all (no header, an unknown column, broken quoting):
        // nothing was imported.
        std::string error;
        int imported = 0;
        // "line 7: Key field cannot be empty", one per refused row.
        std::vector<std::string> refused;
        bool ok() const { return error.empty(); }
    };

    // Adds the accepted rows to `doc` in sorted position; on a file error adds nothing.
    static Result Import(std::string_view csv, CDatabase& doc);
};

} // namespace velquist
