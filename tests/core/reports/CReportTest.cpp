// The report document: its .RPX file byte for byte, files of revision 7.0 and older, refused
// files, and the sorted entry list.
#include "document/DocumentKinds.h"
#include "model/DefinitionSource.h"
#include "reports/CReport.h"

#include "DocumentFixture.h"
#include "ReportFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a little-endian 32-bit value: the bytes 28 00 00 00 give 40.
std::uint32_t u32At(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// A small report: a value on line 3 and a title text on line 1, custom size, no form feed.
std::unique_ptr<CReport> SampleReport(const DataItemCatalogue& catalogue)
{
    auto report = std::make_unique<CReport>(&catalogue);
    report->OnNewDocument();
    report->SetReportTitle("Bay ticket");
    report->SetPageSize(40, 20);
    report->SetPages(2);
    report->SetCharacterSet(2);
    report->SetEndWithFormFeed(false);
    auto value = ValueEntry(2, 10, ReportKeys::BatchGross(1), "%9.1f", catalogue);
    value->text = "  99999.0";
    value->referenceKey = ReportKeys::BatchNumber(1);
    // referenceKey and printCondition are set so that the layout and round-trip tests cover them.
    value->printCondition = 1;
    report->AddEntry(std::move(value));
    // Added after the value entry yet sorted first, because entries are kept in line order.
    report->AddEntry(TextEntry(0, 5, "LOADING TICKET"));
    return report;
}

// The same file as revision 7.0 wrote it: that revision, and no form-feed field.
Bytes AsRevision7(Bytes file)
{
    // The revision is a 4-byte float at offset 4.
    const float seven = 7.0f;
    std::memcpy(&file[4], &seven, 4);
    // Dropping the 4-byte form-feed field at offset 90 moves the title, and everything after it, 4
    // bytes earlier.
    file.erase(file.begin() + 90, file.begin() + 94);
    return file;
}

} // namespace

TEST(CReport, NewReportHasTheDefaults)
{
    CReport report;
    report.OnNewDocument();
    EXPECT_EQ(report.ReportTitle(), "New Report");
    EXPECT_EQ(report.Columns(), 80);
    EXPECT_EQ(report.LinesPerPage(), 60);
    EXPECT_EQ(report.Pages(), 1);
    EXPECT_EQ(report.Width(), 80);
    EXPECT_EQ(report.TotalLines(), 60);
    EXPECT_TRUE(report.EndWithFormFeed());
    EXPECT_EQ(report.CharacterSet(), 0);
    report.SetPages(3);
    // TotalLines is LinesPerPage times Pages: 60 × 3 = 180.
    EXPECT_EQ(report.TotalLines(), 180);

    const ReportItem fresh;
    EXPECT_EQ(fresh.itemType, ReportItem::DataDescription);
    EXPECT_EQ(fresh.format, "%s");
    EXPECT_EQ(fresh.text, "New Item");
    const ReportItem text(4, 7, "Total");
    EXPECT_EQ(text.itemType, ReportItem::UserText);
    EXPECT_EQ(text.line, 4);
    EXPECT_EQ(text.column, 7);
    const ReportItem copy(text, 9, 1);
    EXPECT_EQ(copy.text, "Total");
    EXPECT_EQ(copy.line, 9);
    EXPECT_EQ(copy.column, 1);
}

TEST(CReport, FileLayout)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    const Bytes file = SampleReport(catalogue)->Save();
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x57, 0x77, 0, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[8])), "TarnvaleREZA Report Def (.RPX)");
    // Header fields from SampleReport: columns 40 at offset 74, lines per page 20 at 78, pages 2
    // at 82, character set 2 at 86, the form-feed flag 0 at 90, then the title string at 94.
    EXPECT_EQ(u32At(file, 74), 40u);
    EXPECT_EQ(u32At(file, 78), 20u);
    EXPECT_EQ(u32At(file, 82), 2u);
    EXPECT_EQ(u32At(file, 86), 2u);
    EXPECT_EQ(u32At(file, 90), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[94])), "Bay ticket");
    // The entry count is a 16-bit little-endian value at offset 127.
    EXPECT_EQ(file[127] | file[128] << 8, 2);
    // The first entry introduces its class, the second refers to it.
    const Bytes tag{0xFF, 0xFF, 0, 0, 10, 0, 'R', 'e', 'p', 'o', 'r', 't', 'I', 't', 'e', 'm'};
    EXPECT_EQ(Bytes(file.begin() + 129, file.begin() + 129 + 16), tag);
    // Entries begin after the 16-byte class tag.
    const std::size_t first = 129 + 16;
    EXPECT_EQ(u32At(file, first), 0u) << "the title text on line 1 sorts first";
    EXPECT_EQ(u32At(file, first + 4), 5u);
    // Item type at offset 8 within the entry; this text entry stores 2.
    EXPECT_EQ(u32At(file, first + 8), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[first + 16])), "%s");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[first + 30])), "LOADING TICKET");
    // Each entry is 297 bytes long; the second starts right after the first, behind a 2-byte class
    // reference instead of the full tag.
    const std::size_t second = first + 297;
    EXPECT_EQ(Bytes(file.begin() + second, file.begin() + second + 2), (Bytes{0x01, 0x80}));
    EXPECT_EQ(u32At(file, second + 2 + 12), ReportKeys::BatchGross(1));
    // Within an entry: the data key at 12, the format at 16, and the text at 30 over 255 bytes,
    // which puts the reference key at 285.
    EXPECT_EQ(u32At(file, second + 2 + 16 + 14 + 255), ReportKeys::BatchNumber(1));
    // The file ends right after the second entry: 129 + 16 + 297 + 2 + 297 = 741 bytes.
    EXPECT_EQ(file.size(), second + 2 + 297);
}

TEST(CReport, SaveLoadSaveGivesTheSameBytes)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    const Bytes first = SampleReport(catalogue)->Save();
    CReport loaded(&catalogue);
    std::string error;
    ASSERT_TRUE(loaded.Load(first, error)) << error;
    // Saving the loaded report must give the same bytes, so every field that is read is written
    // back unchanged.
    EXPECT_EQ(loaded.Save(), first);
    ASSERT_EQ(loaded.GetEntries().size(), 2u);
    const ReportItem& value = *loaded.GetEntries()[1];
    // Loading looks the key up in the catalogue passed to the constructor.
    ASSERT_NE(value.dataItem, nullptr) << "the data item is resolved when loading";
    EXPECT_EQ(value.dataItem->name, "Batch Gross Volume");
    EXPECT_EQ(loaded.GetEntries()[0]->dataItem, nullptr) << "a user text has no data item";
    // TotalLines is 20 lines per page × 2 pages = 40.
    EXPECT_EQ(loaded.TotalLines(), 40);
}

TEST(CReport, Revision7FileEndsWithAFormFeedAndHasItsTitleAt90)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    const Bytes old = AsRevision7(SampleReport(catalogue)->Save());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&old[90])), "Bay ticket");
    CReport loaded(&catalogue);
    std::string error;
    ASSERT_TRUE(loaded.Load(old, error)) << error;
    EXPECT_TRUE(loaded.EndWithFormFeed()) << "the sample was saved without one; revision 7.0 has no field";
    EXPECT_EQ(loaded.ReportTitle(), "Bay ticket");
    EXPECT_EQ(loaded.GetEntries().size(), 2u);
    EXPECT_EQ(loaded.Columns(), 40);

    // Above 7.0 the field is read.
    Bytes newer = SampleReport(catalogue)->Save();
    // Any revision above 7.0, such as 7.01, reads the form-feed field at offset 90 and the title
    // at 94.
    const float revision = 7.01f;
    std::memcpy(&newer[4], &revision, 4);
    ASSERT_TRUE(loaded.Load(newer, error)) << error;
    EXPECT_FALSE(loaded.EndWithFormFeed());
}

TEST(CReport, RefusedFilesChangeNothing)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    const Bytes good = SampleReport(catalogue)->Save();
    Bytes otherMagic = good;
    otherMagic[0] = 0x67; // an equation set
    Bytes truncated(good.begin(), good.end() - 10);
    Bytes badType = good;
    badType[129 + 16 + 8] = 9; // the first entry's item type
    Bytes zeroColumns = good;
    // A column count of zero is refused as damage.
    zeroColumns[74] = 0;
    Bytes manyEntries = good;
    // 0xFE entries cannot fit in the bytes that remain.
    manyEntries[127] = 0xFE;
    struct Case {
        const char* what;
        const Bytes& file;
        const char* error;
    } cases[] = {
        {"magic", otherMagic, "Unexpected file format."},
        {"truncated", truncated, "The file is damaged"},
        {"item type", badType, "The file is damaged"},
        {"zero columns", zeroColumns, "The file is damaged"},
        {"count past the end", manyEntries, "The file is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CReport report(&catalogue);
        report.OnNewDocument();
        // Saved before the load so the comparison shows that a refused file changes nothing.
        const Bytes before = report.Save();
        std::string error;
        EXPECT_FALSE(report.Load(c.file, error));
        // rfind with a start position of 0 checks that the error begins with the expected text,
        // allowing detail after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(report.Save(), before);
    }
}

TEST(CReport, EntriesStaySortedByLineThenColumn)
{
    CReport report;
    report.OnNewDocument();
    ReportItem& b = report.AddEntry(TextEntry(2, 5, "b"));
    report.AddEntry(TextEntry(0, 9, "a"));
    report.AddEntry(TextEntry(2, 1, "c"));
    ReportItem& d = report.AddEntry(TextEntry(7, 0, "d"));
    auto texts = [&report] {
        std::string s;
        for (const auto& e : report.GetEntries())
            s += e->text;
        return s;
    };
    EXPECT_EQ(texts(), "acbd");
    EXPECT_EQ(report.HintEntry(), &d);

    // An entry moved in the dialog is put back in its place.
    b.line = 9;
    // Passing an entry that is already in the list re-sorts it after its line changed and returns
    // true.
    EXPECT_TRUE(report.AddEntry(b));
    EXPECT_EQ(texts(), "acdb");
    EXPECT_EQ(report.FindEntryAt(9, 5), &b);
    // Nothing remains at b's old place.
    EXPECT_EQ(report.FindEntryAt(2, 5), nullptr);
    EXPECT_EQ(report.FindEntryAt(2, 1)->text, "c");

    // taken now owns the removed entry, so d still refers to a live object for the two calls
    // below.
    auto taken = report.RemoveEntry(d);
    ASSERT_TRUE(taken);
    EXPECT_EQ(texts(), "acb");
    EXPECT_FALSE(report.RemoveEntry(d)) << "no longer in the list";
    EXPECT_FALSE(report.AddEntry(*taken)) << "not in the list: nothing to move";
}

TEST(CReport, KindRowOpensAndMakesReports)
{
    const DocumentKind* kind = DocumentKinds::Named(DocumentKinds::kReport);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Filter(), "Velquist REZA Report Definition File (*.RPX)");
    EXPECT_EQ(kind->newFileText, "TarnvaleREZA Report Definition File");
    EXPECT_EQ(kind->titleBase, "Report");
    // The extension matches without regard to case.
    EXPECT_EQ(DocumentKinds::ForPath("/data/ticket.rpx"), kind);
    test::DocumentFixture f;
    const DefinitionSource definitions(f.dir.path());
    // create receives the definition source and UI from the fixture and returns a new, empty
    // report.
    auto doc = kind->create({definitions, f.ui});
    auto* report = dynamic_cast<CReport*>(doc.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ReportTitle(), "New Report");
    EXPECT_TRUE(report->GetEntries().empty());
}
