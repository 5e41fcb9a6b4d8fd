// The driver database document: sorted records, fields, the plain-text file and its line ends,
// the HID keys and the record dialog's checks.
#include "database/CDatabase.h"
#include "database/DatabaseRecord.h"
#include "database/HidKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velquist;

namespace {

using Records = std::vector<std::string>;

// Copies a string's characters into a byte vector, the form that Load takes and Save returns.
// Strings built with an explicit length can carry NUL bytes through it.
std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

} // namespace

TEST(CDatabase, RecordsStayInByteOrderWhateverTheInsertionOrder)
{
    // Both insertion orders must give the same list, so the order comes from InsertSorted and not
    // from the order of the calls.
    for (const Records& order : {Records{"B1,,,,0001", "A2,,,,0002"}, Records{"A2,,,,0002", "B1,,,,0001"}}) {
        CDatabase db;
        db.OnNewDocument();
        for (const std::string& r : order)
            db.InsertSorted(r);
        EXPECT_EQ(db.Records(), (Records{"A2,,,,0002", "B1,,,,0001"}));
    }
    // Byte order, not letter order: digits before upper case before lower case, and a byte
    // above 7F after all of them. Equal records follow the ones already there.
    CDatabase db;
    for (const char* r : {"b", "\xC4", "B", "1", "B"})
        db.InsertSorted(r);
    EXPECT_EQ(db.Records(), (Records{"1", "B", "B", "b", "\xC4"}));
    // Replace takes record 0 ("1") out and inserts "Z" into what is left, {B, B, b, \xC4}.
    // Upper-case Z sorts after both B and before lower-case b, so its new index is 2.
    EXPECT_EQ(db.Replace(0, "Z"), 2u) << "the edited record moves to its sorted place";
    EXPECT_EQ(db.Records(), (Records{"B", "B", "Z", "b", "\xC4"}));
}

// GetField splits on commas and counts fields from 0. It strips leading blanks only, and gives an
// empty string for an empty field or for a field past the last comma.
TEST(CDatabase, GetField)
{
    struct Case {
        const char* record;
        int n;
        const char* field;
    } cases[] = {
        {"1AB,Smith,  Depot 4,,0042", 0, "1AB"},
        {"1AB,Smith,  Depot 4,,0042", 1, "Smith"},
        {"1AB,Smith,  Depot 4,,0042", 2, "Depot 4"}, // leading blanks removed
        {"1AB,Smith,  Depot 4,,0042", 3, ""},
        {"1AB,Smith,  Depot 4,,0042", 4, "0042"},
        {"1AB,Smith,  Depot 4,,0042", 5, ""}, // fewer fields
        {"", 0, ""},
        {"  1AB", 0, "1AB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDatabase::GetField(c.record, c.n), c.field) << c.record << " field " << c.n;
    // Split maps fields by position: field 0 is the key, field 3 is field3, and field 4 is the PIN
    // read as a decimal number, so "0042" becomes 42.
    const DatabaseRecord r = DatabaseRecord::Split("1AB,Smith,Depot,Bay 2,0042");
    EXPECT_EQ(r.key, "1AB");
    EXPECT_EQ(r.field3, "Bay 2");
    EXPECT_EQ(r.pin, 42);
    // An empty record has no fifth field, so GetField gives an empty PIN text, which Split turns
    // into 0 instead of failing.
    EXPECT_EQ(DatabaseRecord::Split("").pin, 0) << "an empty PIN is 0";
}

// Each file holds the same three records in the order C, A, B. Load must split on CR, LF or CR LF
// alike, drop empty lines such as the blank one in the third file or the lone CR before CR LF in
// the fourth, and sort the result.
TEST(CDatabase, FileLineEndsLoadTheSameRecords)
{
    const Records expected{"A,,,,0000", "B,x,,,0001", "C,,,,0002"};
    for (const char* file : {"C,,,,0002\rA,,,,0000\rB,x,,,0001\r", "C,,,,0002\nA,,,,0000\nB,x,,,0001\n",
                             "C,,,,0002\r\nA,,,,0000\r\n\r\nB,x,,,0001\r\n",
                             "C,,,,0002\n\nA,,,,0000\r\r\nB,x,,,0001"}) { // no end on the last line
        CDatabase db;
        std::string error;
        ASSERT_TRUE(db.Load(bytes(file), error)) << error;
        EXPECT_EQ(db.Records(), expected) << file;
    }
    CDatabase db;
    std::string error;
    ASSERT_TRUE(db.Load(bytes("B\nA\n"), error));
    // Save writes records in sorted order, not in file order, and ends the last record too, so a
    // file loaded with LF ends comes back with CR LF ends.
    EXPECT_EQ(db.Save(), bytes("A\r\nB\r\n")) << "saved sorted, each record ended by CR LF";
}

TEST(CDatabase, LoadRefusesALongLineOrANulByteAndKeepsTheRecords)
{
    struct Case {
        std::string file;
        std::string error;
    } cases[] = {
        {"A\r\nB\r\n" + std::string(256, 'C') + "\r\n",
         "Line 3 of the file is longer than 255 characters: the file cannot be read."},
        {std::string("A\n\nB\nC\0D\n", 9), "Line 4 of the file holds a NUL byte: this is not a driver database file."},
    };
    for (const Case& c : cases) {
        CDatabase db;
        db.InsertSorted("KEPT,,,,0000");
        std::string error;
        // The refused load leaves the earlier record in place, so no record is replaced until the
        // whole file has passed its checks.
        EXPECT_FALSE(db.Load(bytes(c.file), error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(db.Records(), Records{"KEPT,,,,0000"});
    }
    CDatabase db;
    std::string error;
    // The CR LF does not count towards the length, so 255 characters plus the line end is the
    // longest line accepted.
    EXPECT_TRUE(db.Load(bytes(std::string(255, 'C') + "\r\n"), error)) << "255 characters are a line";
}

// A key is nine characters: "00", an extended code of 2 or 3, the facility as two hex digits and
// the card as four. The extended code is 2 plus the parity of the one-bits in the facility and in
// card bits 12 and up; for 255 and 65535 that is 8 + 4 = 12 bits, even, so 2.
TEST(HidKey, KeysFromFacilityAndCard)
{
    struct Case {
        int facility, card;
        const char* key;
    } cases[] = {
        {7, 0, "003070000"}, // three one-bits: parity 1
        {0, 4096, "003001000"}, // bit 12 of the card counts
        {3, 0, "002030000"}, // two one-bits: parity 0
        {0, 0x0FFF, "002000FFF"}, // bits below 12 do not count
        {255, 65535, "002FFFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HidKey::Build(c.facility, c.card), c.key);
        const HidKey back = HidKey::Decode(c.key);
        EXPECT_EQ(back.facility, c.facility);
        EXPECT_EQ(back.card, c.card);
        // Comparing with the key's third character checks that Decode's recomputed extended code
        // matches what Build wrote.
        EXPECT_EQ(back.extended, c.key[2] - '0');
    }
    // The extended code is recomputed, not read.
    EXPECT_EQ(HidKey::Decode("999070000").extended, 3);
    // Whatever its text, the default key must decode to facility 7 and card 0.
    const HidKey fresh = HidKey::Decode(HidKey::kDefaultKey);
    EXPECT_EQ(fresh.facility, 7);
    EXPECT_EQ(fresh.card, 0);
}

// CardNumber reads the key from its sixth character on as hexadecimal, so "00307FFFF" gives FFFF,
// which is 65535.
TEST(HidKey, CardNumberColumn)
{
    EXPECT_EQ(HidKey::CardNumber("003070000"), 0ul);
    EXPECT_EQ(HidKey::CardNumber("00307FFFF"), 65535ul);
    EXPECT_EQ(HidKey::CardNumber("1AB"), std::nullopt) << "no characters from the sixth on";
    // The nine hex digits from the sixth character on need 36 bits, more than 32, so no number is
    // returned.
    EXPECT_EQ(HidKey::CardNumber("00307FFFFFFFFF"), std::nullopt) << "past 32 bits";
}

// Check returns an empty string when the dialog's texts pass, and otherwise the message of the
// first check that fails.
TEST(DatabaseRecord, DialogChecksInOrder)
{
    // The length limit counts the key, four PIN digits and the three fields without their commas:
    // 60 + 4 + 5 + 5 = 74 passes, and one more character in field 3 makes 75, which fails.
    const std::string k60(60, 'A');
    struct Case {
        std::string key, pin, f1, f2, f3;
        std::string message;
    } cases[] = {
        {"1ab", "42", "Smith", "", "", ""},
        {"  1ab", "", "", "", "", ""}, // leading blanks ignored; an empty PIN is 0
        {k60, "1", "12345", "12345", "", ""}, // 60 + 4 + 10 = 74
        {k60, "1", "12345", "12345", "1", DatabaseRecord::kTooLongText}, // 75
        {"", "1", "", "", "", DatabaseRecord::kKeyEmptyText},
        {"   ", "1", "", "", "", DatabaseRecord::kKeyEmptyText},
        {"12G4", "1", "", "", "", DatabaseRecord::kKeyNotHexText},
        {"12 34", "1", "", "", "", DatabaseRecord::kKeyNotHexText},
        {"1234", "10000", "", "", "", DatabaseRecord::kPinRangeText},
        {"1234", "-1", "", "", "", DatabaseRecord::kPinRangeText},
        {"1234", "12a", "", "", "", DatabaseRecord::kPinNotNumberText},
        {"1234", "1", "Smith, J", "", "", DatabaseRecord::kSeparatorText},
        {"1234", "1", "", "", "two\r\nlines", DatabaseRecord::kSeparatorText},
        // The length comes first, before the key.
        {std::string(75, 'G'), "", "", "", "", DatabaseRecord::kTooLongText},
    };
    // A PIN from 0 to 9999 passes: 10000 and -1 fail the range check, and "12a" fails as not a
    // number. A comma or a CR LF in a field fails as a separator, since either would split the
    // record when the file is read.
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseRecord::Check(c.key, c.pin, c.f1, c.f2, c.f3), c.message) << c.key << "/" << c.pin;

    // From trims and upper-cases the key and writes the PIN as four digits, so "7" becomes 0007
    // and an empty PIN becomes 0000. Join then writes key, field 1, field 2, field 3 and PIN in
    // that order.
    EXPECT_EQ(DatabaseRecord::From(" ab12", "7", "Smith", "Depot", "x").Join(), "AB12,Smith,Depot,x,0007");
    EXPECT_EQ(DatabaseRecord::From("1ab", "", "", "", "").Join(), "1AB,,,,0000");
}
