#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velquist {

class CParam;
class ReportItem;

// The check of a report entry's format string against the data type it prints, as the item
// dialog runs it before an entry is kept: the controller formats the value with it, so one
// conversion of the right type, a short pattern and modest widths are all it takes.
class ReportFormat {
public:
    enum Code {
        Ok = 0,
        InvalidFrame = 1,
        TooLong = 2,
        MissingType = 3,
        MissingModifier = 4,
        TypeMismatch = 5,
        IllegalFlag = 6,
        OutOfRange = 7,
    };
    static constexpr int kCodes = 8;
    // "OK" and the texts of the failures, by code.
    static const std::array<std::string_view, kCodes>& CodeTexts();
    // What the item dialog shows for a failure: "Invalid Format String - " and its text.
    static std::string FailureMessage(int code);

    // The largest width or precision the controller prints.
    static constexpr int kMaxWidth = 80;

    // Checks `format` for an item of the catalogue data type `dataType` (0 text, 1..9 the
    // numeric types); another data type only gets the checks of the pattern's shape.
    static int ValidateFormat(int dataType, std::string_view format);

    // The data type an entry's format is checked against: its data item's own type for a
    // value of a data item without option list, the text type for everything else.
    static int CheckedType(const ReportItem& entry, const CParam* dataItem);
};

} // namespace velquist
