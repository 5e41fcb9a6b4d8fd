// What the editor shows for an entry: register name, sample and default format; and the
// checked printf helper that the samples run through, since formats come from files.
#include "model/PrintfFormat.h"
#include "reports/ReportSample.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;

namespace {

// One row: the entry type, key and starting format, then the expected register text, the format
// after ApplyDefaults and the sample that format gives.
struct Sample {
    const char* what;
    int type;
    std::uint32_t key;
    const char* format; // the entry's format before the defaults
    std::string registerText;
    std::string defaultFormat;
    std::string sample; // with the default format
};

} // namespace

TEST(ReportSample, RegisterSampleAndDefaultFormatByTypeAndItem)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    const Sample cases[] = {
        {"float value: the item's format with width and precision", ReportItem::DataValue, ReportKeys::MeterFlowRate(3),
         "%s", "Meter Flow Rate(3)", "%8.2f", " 9999.00"},
        {"32-bit value keeps its l", ReportItem::DataValue, ReportKeys::TransactionNumber(), "%s", "Transaction Number",
         "%6.1ld", "999999"},
        {"description: the name, no element", ReportItem::DataDescription, ReportKeys::BatchGross(2), "%8.2f",
         "Batch Gross Volume", "%s", "Batch Gross Volume"},
        {"text item: N as often as its longest text", ReportItem::DataValue, ReportKeys::SiteName(), "%5.2f",
         "Site Name", "%s", "NNNNNNNNNNNN"},
        {"option list: the first option", ReportItem::DataValue, ReportKeys::BayStatus(), "%d", "Bay Status", "%s",
         "Idle"},
        {"option text", ReportItem::DataValueText, ReportKeys::BayStatus(), "%d", "Bay Status", "%s", "Idle"},
        {"no data item", ReportItem::DataValue, 0, "%5d", "<none>", "%5d", "<none>"},
    };
    for (const Sample& c : cases) {
        SCOPED_TRACE(c.what);
        ReportItem entry;
        entry.itemType = c.type;
        entry.dataItemKey = c.key;
        entry.format = c.format;
        entry.Resolve(&catalogue);
        EXPECT_EQ(ReportSample::RegisterText(entry, entry.dataItem), c.registerText);
        ReportSample::ApplyDefaults(entry, entry.dataItem);
        EXPECT_EQ(entry.format, c.defaultFormat);
        EXPECT_EQ(entry.text, c.sample);
        EXPECT_EQ(ReportSample::SampleText(entry, entry.dataItem), c.sample);
    }
}

TEST(ReportSample, UserTextShowsItselfWithoutRegister)
{
    ReportItem entry(2, 3, "TICKET");
    EXPECT_EQ(ReportSample::RegisterText(entry, nullptr), "");
    EXPECT_EQ(ReportSample::SampleText(entry, nullptr), "TICKET");
    EXPECT_EQ(ReportSample::DefaultFormat(entry, nullptr), "%s");
}

// Refresh keeps a format that fits the item's type and only renders the sample again. "%5d" does
// not fit a float and is replaced by the item's default "%8.2f".
TEST(ReportSample, RefreshReplacesOnlyAFormatThatFailsTheItemsType)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    auto kept = ValueEntry(0, 0, ReportKeys::MeterFlowRate(1), "%10.3f", catalogue);
    ReportSample::Refresh(*kept, kept->dataItem);
    EXPECT_EQ(kept->format, "%10.3f");
    EXPECT_EQ(kept->text, "  9999.000");
    auto replaced = ValueEntry(0, 0, ReportKeys::MeterFlowRate(1), "%5d", catalogue);
    ReportSample::Refresh(*replaced, replaced->dataItem);
    EXPECT_EQ(replaced->format, "%8.2f");
}

// A format that Parse refuses, or whose conversion does not fit the item's value, is shown as
// written instead of being run.
TEST(ReportSample, FormatsFromFilesRunOnlyWithTheArgumentTheirConversionTakes)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    // A pattern the helper refuses is shown as it stands, never run.
    for (const char* format : {"%s%s", "%n", "%ls", "%*s", "%300d", "%Ld", "%p"}) {
        SCOPED_TRACE(format);
        auto entry = ValueEntry(0, 0, ReportKeys::SiteName(), format, catalogue);
        EXPECT_EQ(ReportSample::SampleText(*entry, entry->dataItem), format);
    }
    // A text conversion on a number and a number conversion on a text are not run either.
    auto numberAsText = ValueEntry(0, 0, ReportKeys::MeterFlowRate(1), "%s", catalogue);
    EXPECT_EQ(ReportSample::SampleText(*numberAsText, numberAsText->dataItem), "%s");
    auto textAsNumber = ValueEntry(0, 0, ReportKeys::SiteName(), "%5d", catalogue);
    EXPECT_EQ(ReportSample::SampleText(*textAsNumber, textAsNumber->dataItem), "%5d");

    // Conversions::Any admits text, octal and long double conversions. The third argument of
    // Format is the value printed, so 8 in octal is "10".
    const auto text = PrintfFormat::Parse("[%-6s]", PrintfFormat::Conversions::Any);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->FormatText("ab"), "[ab    ]");
    const auto octal = PrintfFormat::Parse("%o", PrintfFormat::Conversions::Any);
    ASSERT_TRUE(octal);
    EXPECT_EQ(octal->Format(0, 0, 8), "10");
    const auto longDouble = PrintfFormat::Parse("%6.1Lf", PrintfFormat::Conversions::Any);
    ASSERT_TRUE(longDouble);
    // 2.25 printed with one decimal is expected as "2.2", padded to a width of 6.
    EXPECT_EQ(longDouble->Format(0, 0, 2.25), "   2.2");
    // A definition's display format still takes numbers only.
    EXPECT_FALSE(PrintfFormat::Parse("%s"));
    EXPECT_FALSE(PrintfFormat::Parse("%o"));
}
