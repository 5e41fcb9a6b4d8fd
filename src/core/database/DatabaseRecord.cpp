/*
 * Holds the record dialog's rules for one card record and the conversions around them. Check runs
 * the dialog's checks in order and returns the first message. From builds the record from entries
 * Check accepted, and Join writes it as the comma-separated line the database stores. Split reads
 * such a line back, and pinValue reads the PIN text for Split, Check and From alike.
 */
#include "database/DatabaseRecord.h"

#include "database/CDatabase.h"
#include "text/Format.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace velquist {

namespace {

std::string_view withoutLeadingBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A PIN text as the dialog's integer field reads it: blanks around a decimal number with an
// optional sign. Empty is 0.
std::optional<long> pinValue(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return 0;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Allowing at most nine digits keeps value * 10 + digit below 10^9, inside a long; a tenth
    // digit is refused instead of overflowing.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // " +0042 " gives 42 and "-7" gives -7; Check then refuses the negative value by its range.
    return negative ? -value : value;
}

bool holdsSeparator(std::string_view field) { return field.find_first_of(",\r\n") != std::string_view::npos; }

} // namespace

DatabaseRecord DatabaseRecord::Split(std::string_view record)
{
    DatabaseRecord r;
    r.key = CDatabase::GetField(record, 0);
    r.field1 = CDatabase::GetField(record, 1);
    r.field2 = CDatabase::GetField(record, 2);
    r.field3 = CDatabase::GetField(record, 3);
    const std::optional<long> pin = pinValue(CDatabase::GetField(record, 4));
    // A PIN outside 0..9999, or one that cannot be read such as "12a", becomes 0 instead of
    // failing the split.
    r.pin = pin && *pin >= 0 && *pin <= kMaxPin ? int(*pin) : 0;
    return r;
}

std::string DatabaseRecord::Check(std::string_view key, std::string_view pinText, std::string_view field1,
                                  std::string_view field2, std::string_view field3)
{
    key = withoutLeadingBlanks(key);
    // Counted as the record will hold them, so that a record's line stays below 79 characters
    // whatever way the PIN was typed.
    const std::size_t length = key.size() + 4 + field1.size() + field2.size() + field3.size();
    if (length >= kMaxLength)
        return kTooLongText;
    if (key.empty())
        return kKeyEmptyText;
    if (!std::all_of(key.begin(), key.end(), isHex))
        return kKeyNotHexText;
    const std::optional<long> pin = pinValue(pinText);
    if (!pin)
        return kPinNotNumberText;
    if (*pin < 0 || *pin > kMaxPin)
        return kPinRangeText;
    if (holdsSeparator(field1) || holdsSeparator(field2) || holdsSeparator(field3))
        return kSeparatorText;
    return {};
}

DatabaseRecord DatabaseRecord::From(std::string_view key, std::string_view pinText, std::string_view field1,
                                    std::string_view field2, std::string_view field3)
{
    DatabaseRecord r;
    r.key = std::string(withoutLeadingBlanks(key));
    std::transform(r.key.begin(), r.key.end(), r.key.begin(),
                   [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
    r.field1 = std::string(field1);
    r.field2 = std::string(field2);
    r.field3 = std::string(field3);
    // A PIN text that cannot be read, possible only when Check was not run first, is stored as 0.
    r.pin = int(pinValue(pinText).value_or(0));
    return r;
}

std::string DatabaseRecord::Join() const
{
    // Pads the PIN to four digits, so 42 becomes "0042" and the record reads "AB12,x,y,z,0042".
    return key + ',' + field1 + ',' + field2 + ',' + field3 + ',' + Format("%04.4d", pin);
}

} // namespace velquist
