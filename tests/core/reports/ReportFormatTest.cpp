// The format check of report entries: every code, the type letters by data type, and which
// data type an entry is checked against.
#include "model/CParam.h"
#include "reports/ReportFormat.h"
#include "reports/ReportItem.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// One table row: the description that SCOPED_TRACE prints on failure, the data type number the
// format is checked against, the format text and the ReportFormat code it must give.
struct Case {
    const char* what;
    int type;
    const char* format;
    int code;
};

// The rows mark the limits: a width of 80 passes and 90 is OutOfRange, but "%-90s" passes because
// the minus makes the width read as negative. A 13-character format passes and 14 characters give
// TooLong. Type 3 needs "l", so "%5d" fails and "%5ld" passes. Type 12 matches no letter table, so
// only the shape is checked.
const Case kCases[] = {
    {"width and precision on a float", 4, "%8.2f", ReportFormat::Ok},
    {"precision without width starts with a dot", 4, "%.2f", ReportFormat::IllegalFlag},
    {"integer letter on a float", 4, "%8.2d", ReportFormat::TypeMismatch},
    {"32-bit item without l", 3, "%5d", ReportFormat::MissingModifier},
    {"32-bit item with l", 3, "%5ld", ReportFormat::Ok},
    {"32-bit count with l and hex", 8, "%08lX", ReportFormat::Ok},
    {"left-aligned width reads negative", 0, "%-90s", ReportFormat::Ok},
    {"width above 80", 0, "%90s", ReportFormat::OutOfRange},
    {"precision above 80", 4, "%8.95f", ReportFormat::OutOfRange},
    {"width 80 is the limit", 0, "%80s", ReportFormat::Ok},
    {"no type letter", 2, "50%", ReportFormat::MissingType},
    {"two percent characters", 2, "%d%%", ReportFormat::InvalidFrame},
    {"star", 2, "%*d", ReportFormat::InvalidFrame},
    {"no percent", 0, "Total", ReportFormat::InvalidFrame},
    {"14 characters", 4, "Vol: %8.2f gal", ReportFormat::TooLong},
    {"13 characters", 4, "Vol: %8.2f ga", ReportFormat::Ok},
    {"text needs s", 0, "%d", ReportFormat::TypeMismatch},
    {"flag blank", 2, "% 5d", ReportFormat::Ok},
    {"flag plus", 2, "%+5d", ReportFormat::Ok},
    {"flag hash", 7, "%#o", ReportFormat::Ok},
    {"illegal flag", 2, "%!5d", ReportFormat::IllegalFlag},
    {"character on a boolean", 6, "%c", ReportFormat::Ok},
    {"integer on a digital", 9, "%3u", ReportFormat::Ok},
    {"float letter on an integer", 2, "%5f", ReportFormat::TypeMismatch},
    {"exponent on a double", 5, "%12.4E", ReportFormat::Ok},
    {"modifier without letter after it", 3, "%5l", ReportFormat::TypeMismatch},
    {"unknown data type checks only the shape", 12, "%5q", ReportFormat::Ok},
    {"text around the conversion", 0, "Site: %s", ReportFormat::Ok},
};

} // namespace

// Every row is checked in one test, and SCOPED_TRACE labels a failure with the row's description.
TEST(ReportFormat, ValidateFormatCases)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Streaming the format adds the pattern itself to the failure output, next to the trace
        // label.
        EXPECT_EQ(ReportFormat::ValidateFormat(c.type, c.format), c.code) << c.format;
    }
}

// A failure message is the code's text taken from the same table that CodeTexts exposes, which is
// indexed by the code value.
TEST(ReportFormat, FailureMessagesCarryTheCodesText)
{
    EXPECT_EQ(ReportFormat::FailureMessage(ReportFormat::MissingModifier),
              "Invalid Format String - Missing required modifier.(ld for Long Integer?).");
    EXPECT_EQ(ReportFormat::CodeTexts()[ReportFormat::Ok], "OK");
    EXPECT_EQ(ReportFormat::CodeTexts()[ReportFormat::IllegalFlag], "Illegal flag character - must be <SPACE>,+, or -");
}

// CheckedType returns the parameter's own type only for a DataValue entry whose parameter lacks
// kHasOptions. An option item, a null parameter, a description and an option text all fall back to
// kTextType.
TEST(ReportFormat, OnlyAValueOfANumberWithoutOptionsIsCheckedByItsType)
{
    CParam number;
    number.type = 4;
    // The copy has the same type, 4, so the two results below differ only because of the
    // kHasOptions flag.
    CParam options = number;
    options.flags = CParam::kHasOptions;
    ReportItem entry;
    entry.itemType = ReportItem::DataValue;
    EXPECT_EQ(ReportFormat::CheckedType(entry, &number), 4);
    EXPECT_EQ(ReportFormat::CheckedType(entry, &options), CParam::kTextType);
    EXPECT_EQ(ReportFormat::CheckedType(entry, nullptr), CParam::kTextType);
    entry.itemType = ReportItem::DataDescription;
    EXPECT_EQ(ReportFormat::CheckedType(entry, &number), CParam::kTextType);
    entry.itemType = ReportItem::DataValueText;
    EXPECT_EQ(ReportFormat::CheckedType(entry, &number), CParam::kTextType);
}
