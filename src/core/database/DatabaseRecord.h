#pragma once

#include <string>
#include <string_view>

namespace velquist {

// One record of a driver database taken apart: the card key, the three free fields and the
// PIN, and the checks the record dialog makes before it takes them (the CSV import makes the
// same ones).
struct DatabaseRecord {
    static constexpr const char* kTooLongText =
        "Record Too Long - Total length (ID + PIN + FIELDS 1 - 3) must be < 75 characters";
    static constexpr const char* kKeyEmptyText = "Key field cannot be empty";
    static constexpr const char* kKeyNotHexText = "Must be a valid hexadecimal string (characters 0-9, a-f only)";
    static constexpr const char* kPinNotNumberText = "Please enter an integer.";
    static constexpr const char* kPinRangeText = "Please enter an integer between 0 and 9999.";
    // A comma would become a field separator when the record is read back, moving the PIN
    // out of its place; a line break would split the record into two lines of the file.
    static constexpr const char* kSeparatorText =
        "A field cannot hold a comma or a line break: commas separate the fields of a record and "
        "each record is one line.";
    static constexpr const char* kCharacterText = "A field holds a character the controller's display cannot show.";
    // Key, PIN (as stored, four digits) and the three fields together stay below this.
    static constexpr std::size_t kMaxLength = 75;
    static constexpr int kMaxPin = 9999;

    std::string key;
    std::string field1;
    std::string field2;
    std::string field3;
    int pin = 0;

    // A record's text taken apart: fields 0..3 and the PIN (field 4 read as a decimal number;
    // an empty or unreadable PIN gives 0).
    static DatabaseRecord Split(std::string_view record);

    // The checks of the dialog's OK, in its order: the length, the key (leading blanks
    // ignored: not empty, hexadecimal digits only), the PIN (a number 0..9999), then the
    // separators in the fields. Empty when the entries are taken; otherwise the message.
    // An empty PIN text is 0.
    static std::string Check(std::string_view key, std::string_view pinText, std::string_view field1,
                             std::string_view field2, std::string_view field3);
    // The entries as a record, after Check took them: the key without its leading blanks and
    // in upper case, the PIN as four digits.
    static DatabaseRecord From(std::string_view key, std::string_view pinText, std::string_view field1,
                               std::string_view field2, std::string_view field3);

    // "KEY,Field 1,Field 2,Field 3,0042"
    std::string Join() const;
};

} // namespace velquist
