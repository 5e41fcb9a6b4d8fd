// The controller's image of a driver database and the import of cards from a CSV file.
#include "database/CDatabase.h"
#include "database/DatabaseCsvImport.h"
#include "database/DatabaseImage.h"
#include "database/DatabaseRecord.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<std::string>;

} // namespace

// Build lays out the records in sorted order, each followed by a zero byte, then adds one more
// zero to end the image. Length must give the same size: 9 characters + 1 + 1 = 11.
TEST(DatabaseImage, RecordsEachEndedByZeroThenOneMore)
{
    CDatabase db;
    db.InsertSorted("A,,,,0000");
    EXPECT_EQ(DatabaseImage::Length(db), 11u) << "nine characters, the terminator and the extra 0";
    EXPECT_EQ(DatabaseImage::Build(db), (Bytes{'A', ',', ',', ',', ',', '0', '0', '0', '0', 0, 0}));
    CDatabase empty;
    // With no records only the closing zero is left, and Parse reads that byte as an empty first
    // text, meaning the end.
    EXPECT_EQ(DatabaseImage::Build(empty), Bytes{0});
}

// Parse reads zero-ended texts up to the first empty one, which marks the end, and ignores any
// bytes after it. A last text without a zero is still taken, and records are inserted sorted, so
// "B", "A" loads as "A", "B".
TEST(DatabaseImage, ParseWalksToTheFirstEmptyText)
{
    struct Case {
        const char* what;
        Bytes image;
        Records records;
    } cases[] = {
        {"two records", {'B', 0, 'A', 0, 0}, {"A", "B"}},
        {"bytes after the end", {'A', 0, 0, 'B', 0}, {"A"}},
        {"no terminators", {'A', 'B'}, {"AB"}},
        {"empty", {}, {}},
        {"only the end", {0, 'A', 0}, {}},
    };
    // A leading zero is an empty first text, so the image {0, 'A', 0} ends before "A" is reached.
    for (const Case& c : cases) {
        CDatabase db;
        std::string message;
        ASSERT_TRUE(DatabaseImage::Parse(c.image, db, message)) << c.what;
        EXPECT_EQ(db.Records(), c.records) << c.what;
    }
}

// Parse refuses any record that a text file could not hold as one line: one with a CR, which Load
// would split, or one of 256 characters, above Load's limit of 255.
TEST(DatabaseImage, ParseRefusesWhatAFileCouldNotHold)
{
    Bytes longRecord(256, 'A');
    longRecord.push_back(0);
    for (const Bytes& image : {Bytes{'A', 0, 'B', '\r', 'C', 0, 0}, longRecord}) {
        CDatabase db;
        std::string message;
        EXPECT_FALSE(DatabaseImage::Parse(image, db, message));
        EXPECT_FALSE(message.empty());
        // "A" comes before the bad record in the first image yet is not kept, so every record is
        // checked before any is taken.
        EXPECT_TRUE(db.Records().empty()) << "nothing taken";
    }
}

TEST(DatabaseCsvImport, RowsCheckedAsTheDialogChecksThem)
{
    const std::string csv = "\xEF\xBB\xBFPIN,id number,Name,Field #2\r\n"
                            "42,ab12,\"Smith, J\",Depot\r\n" // comma in a field: refused
                            "7,ab12,Smith,\"Depot 4\"\r\n" // taken, key upper-cased
                            "\r\n" // blank lines are skipped
                            ",1,Jones,\r\n" // an empty PIN is 0
                            "10000,1C,Brown,\r\n" // PIN out of range
                            "1,XYZ,Green,\r\n" // not hexadecimal
                            "1,2\r\n" // too few cells
                            "5,3D,M\xC3\xBCller,\r\n" // in the code page
                            "5,3E,\xE4\xB8\xAD,\r\n"; // not in it
    CDatabase db;
    db.InsertSorted("0,,,,0000");
    // The record already in the database stays, so an import adds to the database and does not
    // replace it.
    const DatabaseCsvImport::Result r = DatabaseCsvImport::Import(csv, db);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(db.Records(),
              (Records{"0,,,,0000", "1,Jones,,,0000", "3D,M\xFCller,,,0005", "AB12,Smith,Depot 4,,0007"}));
    EXPECT_EQ(r.refused, (std::vector<std::string>{
                             std::string("line 2: ") + DatabaseRecord::kSeparatorText,
                             std::string("line 6: ") + DatabaseRecord::kPinRangeText,
                             std::string("line 7: ") + DatabaseRecord::kKeyNotHexText,
                             "line 8: 2 cells where the header has 4",
                             std::string("line 10: ") + DatabaseRecord::kCharacterText,
                         }));
}

// A header or quoting error stops the whole import with an error and adds no records, unlike a
// refused row, which only skips that row.
TEST(DatabaseCsvImport, UnreadableFilesImportNothing)
{
    struct Case {
        const char* csv;
        const char* error;
    } cases[] = {
        {"", "the file has no header row"},
        {"Name,PIN\n", "the header row has no \"ID Number\" column"},
        {"Key,Phone\n", "column \"Phone\" is not a field of a card (ID Number, Field #1, Field #2, Field #3, PIN)"},
        {"Key,Card\n", "column \"Card\" comes twice"},
        {"Key,Name\n1,\"open\n2,x\n", "line 2: a quoted cell is not closed"},
        {"Key,Name\n1,\"a\"b\n", "line 2: text after the closing quote of a cell"},
        {"Key,Name\n1,a\"b\n", "line 2: a quote inside an unquoted cell"},
    };
    // "Key" and "Card" both name the ID Number column, so using both makes a duplicate. "Name" is
    // accepted, while "Phone" is not a card field.
    for (const Case& c : cases) {
        CDatabase db;
        const DatabaseCsvImport::Result r = DatabaseCsvImport::Import(c.csv, db);
        EXPECT_EQ(r.error, c.error) << c.csv;
        EXPECT_TRUE(db.Records().empty()) << c.csv;
    }
    // A quoted cell may run over lines; the row is then refused by the dialog's checks.
    CDatabase db;
    const auto r = DatabaseCsvImport::Import("Key,Field #3\n1,\"two\nlines\"\n2,\"say \"\"hi\"\"\"\n", db);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(db.Records(), Records{"2,,,say \"hi\",0000"});
    EXPECT_EQ(r.refused, std::vector<std::string>{std::string("line 2: ") + DatabaseRecord::kSeparatorText});
}
