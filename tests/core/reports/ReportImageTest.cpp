// The report image: sizes and records of a download, the entry codes, the keys in the
// controller's form, the form-feed entry both ways, and malformed images.
#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "reports/ReportImage.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads four bytes at the given offset as a big-endian value, so bytes 00 00 FF F8 give 0xFFF8.
// The caller has to keep at + 3 inside the buffer.
std::uint32_t u32be(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The catalogue is declared before the report, so it already exists when its address is passed to
// the report's constructor. OnNewDocument puts the report into its default state, including the 80
// by 60 page that the header test expects.
struct ReportImageTest : ::testing::Test {
    ReportImageTest() : catalogue(ReportCatalogue()), report(&catalogue) { report.OnNewDocument(); }

    // Clears the message first, so a check after Build sees only the text from this build. An
    // empty optional means the download was refused.
    std::optional<ReportImage::Download> Build()
    {
        message.clear();
        return ReportImage::Build(report, message);
    }
    // The image parsed into a new report.
    std::unique_ptr<CReport> ReadBack(const Bytes& image)
    {
        // A fresh report that shares the catalogue, so keys in the image resolve against the same
        // items. Problems from an earlier parse are cleared first.
        auto back = std::make_unique<CReport>(&catalogue);
        back->OnNewDocument();
        problems.clear();
        EXPECT_TRUE(ReportImage::Parse(image, *back, message, problems)) << message;
        return back;
    }

    DataItemCatalogue catalogue;
    CReport report;
    std::string message;
    std::vector<std::string> problems;
};

} // namespace

// The expected size adds up as a 50-byte header, one 50-byte record per entry (100 bytes for two),
// the text area "HELLO" with its terminating zero (6 bytes), a 50-byte end record and one more
// byte, so 50 + 100 + 6 + 50 + 1 = 207.
TEST_F(ReportImageTest, OneValueAndAFiveCharacterTextMake207Bytes)
{
    report.SetEndWithFormFeed(false);
    report.AddEntry(ValueEntry(2, 10, ReportKeys::MeterFlowRate(3), "%8.2f", catalogue));
    report.AddEntry(TextEntry(0, 0, "HELLO"));
    const auto image = Build();
    ASSERT_TRUE(image) << message;
    EXPECT_EQ(image->totalSize, 50u + 100 + 6 + 50 + 1);
    EXPECT_EQ(image->Bytes().size(), 207u);
    ASSERT_EQ(image->entries.size(), 2u);
    ASSERT_EQ(image->texts.size(), 1u);
    EXPECT_EQ(image->texts[0], (Bytes{'H', 'E', 'L', 'L', 'O', 0}));

    // In the header, bytes 5 and 6 hold the default page of 60 lines and 80 columns. Byte 1 is 1,
    // and every other byte is zero.
    Bytes header(50, 0);
    header[1] = 1;
    header[5] = 60;
    header[6] = 80;
    EXPECT_EQ(image->header, header);
    EXPECT_EQ(image->endRecord, Bytes(50, 0));

    const Bytes& text = image->entries[0];
    EXPECT_EQ(Bytes(text.begin(), text.begin() + 6), (Bytes{0, 1, 0, 1, 0, 3}));
    // Byte 30 holds the entry code, 0xFFF8 for text. Byte 34 holds the text's index in the text
    // area.
    EXPECT_EQ(u32be(text, 30), 0xFFF8u);
    EXPECT_EQ(u32be(text, 34), 0u) << "the first text of the text area";

    const Bytes& value = image->entries[1];
    ASSERT_EQ(value.size(), 50u);
    EXPECT_EQ(Bytes(value.begin(), value.begin() + 6), (Bytes{0, 3, 0, 11, 0, 3}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&value[6])), "%8.2f");
    EXPECT_EQ(u32be(value, 30), 0xFFFCu) << "a meter value";
    EXPECT_EQ(u32be(value, 34), ReportKeys::MeterFlowRate(3) - 1) << "the controller counts elements from 0";
    EXPECT_EQ(u32be(value, 38), 0u);
    // With no reference and no condition set, bytes 42 to 49 stay zero. The offset test shows that
    // byte 43 carries the print condition.
    EXPECT_EQ(Bytes(value.begin() + 42, value.end()), Bytes(8, 0));
}

// The code depends on the entry type, the group of the key and the offset flag. Values in groups
// 16, 17 and 18 get 0xFFF3, groups 12 and 23 get 0xFFFC, any offset value gets 0xFFF2, an option
// text gets 0xFFF7 and a description gets 0xFFF8.
TEST_F(ReportImageTest, EntryCodesByTypeGroupAndOffset)
{
    struct Case {
        const char* what;
        int type;
        std::uint32_t key;
        bool offset;
        std::uint32_t code;
    } cases[] = {
        {"batch data (group 17)", ReportItem::DataValue, ReportKeys::BatchGross(2), false, 0xFFF3},
        {"transaction data (group 16)", ReportItem::DataValue, ReportKeys::TransactionNumber(), false, 0xFFF3},
        {"product run data (group 18)", ReportItem::DataValue, ReportKeys::ProductGross(1), false, 0xFFF3},
        {"meter data (group 12)", ReportItem::DataValue, ReportKeys::MeterFlowRate(1), false, 0xFFFC},
        {"recipe run data (group 23)", ReportItem::DataValue, ReportKeys::RecipeGross(1), false, 0xFFFC},
        {"offset by the reference", ReportItem::DataValue, ReportKeys::BatchGross(2), true, 0xFFF2},
        {"option text", ReportItem::DataValueText, ReportKeys::BayStatus(), false, 0xFFF7},
        {"description goes as text", ReportItem::DataDescription, ReportKeys::BatchGross(2), false, 0xFFF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportItem entry;
        entry.itemType = c.type;
        entry.dataItemKey = c.key;
        entry.referenceAsOffset = c.offset;
        EXPECT_EQ(ReportImage::EntryCode(entry), c.code);
    }
}

// With an offset, byte 34 carries the reference key and byte 38 the entry's own key, each minus
// one. DecodeEntry swaps them back and adds the one again.
TEST_F(ReportImageTest, OffsetEntrySwapsTheKeysBothWays)
{
    auto value = ValueEntry(4, 0, ReportKeys::BatchGross(1), "%9.1f", catalogue);
    value->referenceKey = ReportKeys::BatchNumber(2);
    value->referenceAsOffset = 1;
    value->printCondition = 4;
    const Bytes record = ReportImage::EncodeEntry(*value, 0, &catalogue);
    EXPECT_EQ(u32be(record, 30), 0xFFF2u);
    EXPECT_EQ(u32be(record, 34), ReportKeys::BatchNumber(2) - 1) << "the reference first";
    EXPECT_EQ(u32be(record, 38), ReportKeys::BatchGross(1) - 1);
    EXPECT_EQ(record[43], 4);

    std::string problem;
    // DecodeEntry takes exactly one 50-byte record, so the span is fixed at compile time.
    const ReportItem back = ReportImage::DecodeEntry(std::span(record).first<50>(), &catalogue, problem);
    EXPECT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(back.dataItemKey, ReportKeys::BatchGross(1));
    EXPECT_EQ(back.referenceKey, ReportKeys::BatchNumber(2));
    EXPECT_EQ(back.referenceAsOffset, 1);
    EXPECT_EQ(back.printCondition, 4);
    EXPECT_EQ(back.line, 4);
    EXPECT_EQ(back.itemType, ReportItem::DataValue);
    // Decoding recomputes the sample text from the catalogue item with the record's format, so the
    // text does not travel in a value record.
    EXPECT_EQ(back.text, "  99999.0") << "the sample of the item's maximum";
}

// The form feed is added only to the image: it becomes an extra text record holding 0x0C and a
// zero. Parse turns it back into the EndWithFormFeed flag rather than an entry.
TEST_F(ReportImageTest, FormFeedTravelsAsALastTextAndComesBackAsTheFlag)
{
    report.SetEndWithFormFeed(true);
    report.AddEntry(TextEntry(5, 2, "END"));
    report.AddEntry(ValueEntry(1, 0, ReportKeys::BatchGross(1), "%9.1f", catalogue));
    const auto image = Build();
    ASSERT_TRUE(image) << message;
    ASSERT_EQ(image->entries.size(), 3u);
    ASSERT_EQ(image->texts.size(), 2u);
    EXPECT_EQ(image->texts[1], (Bytes{0x0C, 0}));
    const Bytes& formFeed = image->entries[2];
    // The last entry's line is 5, the highest line here, so the record carries 6 and column 80.
    // Byte 34 = 1 points at the second text.
    EXPECT_EQ(Bytes(formFeed.begin(), formFeed.begin() + 4), (Bytes{0, 6, 0, 80}))
        << "on the last entry's line, in the last column";
    EXPECT_EQ(u32be(formFeed, 34), 1u);
    // Sizes: a 50-byte header, three 50-byte records, "END" with its zero (4 bytes), the form feed
    // (2 bytes), the end record and one byte.
    EXPECT_EQ(image->totalSize, 50u + 150 + 4 + 2 + 50 + 1);
    EXPECT_EQ(report.GetEntries().size(), 2u) << "the document never holds the form feed";

    const auto back = ReadBack(image->Bytes());
    EXPECT_TRUE(back->EndWithFormFeed());
    ASSERT_EQ(back->GetEntries().size(), 2u);
    EXPECT_EQ(back->GetEntries()[1]->text, "END");

    report.SetEndWithFormFeed(false);
    EXPECT_FALSE(ReadBack(Build()->Bytes())->EndWithFormFeed());
}

// A round trip through Build and Parse with a non-default 132 by 66 page. It shows what is kept
// and what changes on the way.
TEST_F(ReportImageTest, EntriesReadBackAsSent)
{
    report.SetEndWithFormFeed(false);
    report.SetPageSize(132, 66);
    report.AddEntry(TextEntry(0, 0, "TARNVALE TICKET"));
    auto described = std::make_unique<ReportItem>();
    described->itemType = ReportItem::DataDescription;
    described->dataItemKey = ReportKeys::ProductGross(2);
    described->Resolve(&catalogue);
    described->line = 1;
    described->text = "Product Gross Volume";
    report.AddEntry(std::move(described));
    report.AddEntry(ValueEntry(1, 30, ReportKeys::ProductGross(2), "%9.1f", catalogue));
    auto status = ValueEntry(2, 0, ReportKeys::BayStatus(), "%s", catalogue);
    status->itemType = ReportItem::DataValueText;
    report.AddEntry(std::move(status));
    report.AddEntry(ValueEntry(3, 0, ReportKeys::SiteName(), "%-12s", catalogue));
    const auto back = ReadBack(Build()->Bytes());
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(back->Columns(), 132);
    EXPECT_EQ(back->LinesPerPage(), 66);
    const auto& e = back->GetEntries();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0]->text, "TARNVALE TICKET");
    // A description goes out as text, so it comes back as user text with the same words.
    EXPECT_EQ(e[1]->itemType, ReportItem::UserText) << "descriptions are sent as their text";
    EXPECT_EQ(e[1]->text, "Product Gross Volume");
    EXPECT_EQ(e[2]->dataItemKey, ReportKeys::ProductGross(2));
    EXPECT_EQ(e[2]->column, 30);
    EXPECT_EQ(e[3]->itemType, ReportItem::DataValueText);
    // An option text comes back with the sample of the first option. A text item comes back as N
    // repeated to its longest length, 12 here.
    EXPECT_EQ(e[3]->text, "Idle");
    EXPECT_EQ(e[4]->text, "NNNNNNNNNNNN");
    EXPECT_EQ(e[4]->format, "%-12s");
}

TEST_F(ReportImageTest, RefusedBeforeAnythingIsSent)
{
    EXPECT_FALSE(Build());
    EXPECT_EQ(message, "No Entries Defined. Nothing to download.");

    // A value entry without a catalogue item would end the entries early in the controller.
    auto unknown = ValueEntry(2, 10, DataItemCatalogue::MakeKey(0, 4, 30, 5, 0), "%5.1f", catalogue);
    // AddEntry returns a reference into the report, which lets the later steps change the same
    // stored entry in place.
    ReportItem& entry = report.AddEntry(std::move(unknown));
    EXPECT_FALSE(Build());
    EXPECT_EQ(message, "Report entry at line 3, column 11 has no data item known to PARAM.DAT. Choose its data "
                       "register again or delete it before the download.");

    entry.dataItemKey = ReportKeys::MeterFlowRate(1);
    entry.referenceKey = DataItemCatalogue::MakeKey(0, 2, 30, 1, 0);
    EXPECT_FALSE(Build());
    EXPECT_NE(message.find("reference register not known"), std::string::npos) << message;

    entry.referenceKey = 0;
    report.SetPageSize(300, 60);
    EXPECT_FALSE(Build());
    EXPECT_NE(message.find("300 columns"), std::string::npos) << message;

    report.SetPageSize(80, 60);
    // One 200-character text plus 399 texts of 140 characters each push the image past the size
    // the builder accepts, while the 80 columns stay valid.
    entry.text = std::string(200, 'x');
    entry.itemType = ReportItem::UserText;
    for (int i = 1; i < 400; ++i)
        report.AddEntry(TextEntry(i, 0, std::string(140, 'y')));
    EXPECT_FALSE(Build());
    EXPECT_EQ(message.rfind("Report too large for the Tarnvale III", 0), 0u) << message;
}

// Damage that still leaves a well-formed image is reported as problems, one per entry, and Parse
// succeeds with both entries kept.
TEST_F(ReportImageTest, UnknownDataItemsAndCodesAreNamed)
{
    report.SetEndWithFormFeed(false);
    report.AddEntry(ValueEntry(0, 0, ReportKeys::BatchGross(1), "%9.1f", catalogue));
    report.AddEntry(ValueEntry(1, 0, ReportKeys::BatchGross(1), "%9.1f", catalogue));
    Bytes image = Build()->Bytes();
    // Byte 50 + 34 + 1 is the second byte of the first record's key field. Setting it to 30 names
    // a group the catalogue lacks, and the message prints the key as read, in hex.
    image[50 + 34 + 1] = 30; // the first value's group: none in the catalogue
    // Byte 100 + 30 + 3 is the low byte of the second record's code, turning 0xFFF3 into 0xFFF0.
    image[100 + 30 + 3] = 0xF0; // the second's code
    const auto back = ReadBack(image);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0],
              "Report entry at line 1, column 1 names a data item that PARAM.DAT does not know (041E0000).");
    EXPECT_EQ(problems[1], "Report entry at line 2, column 1 has an entry code this program does not know (FFF0).");
    EXPECT_EQ(back->GetEntries().size(), 2u);
}

// Each damaged image must make Parse return false with the given prefix and leave the target
// unchanged. The target is compared byte for byte through Save.
TEST_F(ReportImageTest, MalformedImagesLeaveTheReportAlone)
{
    report.SetEndWithFormFeed(false);
    report.AddEntry(TextEntry(0, 0, "ABC"));
    const Bytes good = Build()->Bytes();
    // 100 bytes hold only the header and the one record, with no texts and no end record. 152
    // bytes cut "ABC" and its zero after two bytes.
    Bytes noEnd(good.begin(), good.begin() + 100);
    Bytes textsCut(good.begin(), good.begin() + 152);
    Bytes lineZero = good;
    // Byte 51 is the low byte of the record's line, and lines in the image start at 1, so 0 is
    // invalid.
    lineZero[51] = 0;
    Bytes noPage = good;
    noPage[5] = 0;
    Bytes badCondition = good;
    badCondition[50 + 43] = 9;
    struct Case {
        const char* what;
        Bytes image;
    } cases[] = {
        {"shorter than the header", Bytes(good.begin(), good.begin() + 49)},
        {"no end record", noEnd},
        {"texts cut", textsCut},
        {"line 0", lineZero},
        {"page size 0", noPage},
        {"print condition 9", badCondition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CReport target(&catalogue);
        target.OnNewDocument();
        target.AddEntry(TextEntry(3, 3, "kept"));
        const Bytes before = target.Save();
        std::string why;
        std::vector<std::string> found;
        EXPECT_FALSE(ReportImage::Parse(c.image, target, why, found));
        EXPECT_EQ(why.rfind("The report read from the Tarnvale III is damaged: ", 0), 0u) << why;
        EXPECT_EQ(target.Save(), before);
    }
}
