#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

class CDatabase;

// What the database window and `database show` list for a record: its six columns.
class DatabaseListing {
public:
    static constexpr std::size_t kColumns = 6;
    static constexpr std::array<const char*, kColumns> kHeaders = {"ID Number", "HID #",    "PIN",
                                                                   "Field #1",  "Field #2", "Field #3"};

    // The key, its card number in decimal (empty when the key has none, see HidKey), the PIN
    // (field 4) and fields 1..3; the record's own bytes (code page 1252).
    static std::array<std::string, kColumns> Cells(std::string_view record);

    // The records as a table in UTF-8: the headers, then one line a record, each column as wide
    // as its widest cell and two blanks apart, trailing blanks dropped.
    static std::vector<std::string> Show(const CDatabase& doc);
};

} // namespace velquist
