/*
 * Exercises the configuration document's file: a 176-byte head holding the file header, port,
 * description, arm addresses, protocol and character set, then 54-byte value records. The
 * fixture's folder holds the definition files from which each new document builds its directory
 * chain. Parameters are found by directory type and code, set, saved, loaded back and compared.
 * Other cases cover revision messages recorded by the fixture's UI, refusal of damaged files
 * without changing the document, and how Config values decide the arm, meter, product and bay
 * layout.
 */
#include "DocumentFixture.h"

#include "bytes/ByteReader.h"
#include "model/CParam.h"

#include <gtest/gtest.h>

#include <bit>

using namespace velquist;

namespace {

// The 54-byte value records after the 176-byte head.
struct Record {
    // Fields in file order: directory type, value index and parameter code, then the 40-character
    // text and a 16-bit security level; 4 + 4 + 4 + 40 + 2 = 54 bytes.
    int type, index, code;
    std::string text;
    int level;
};

// Skips the head and reads whole records while at least 54 bytes remain, so a partial record at
// the end is left unread instead of misread.
std::vector<Record> recordsOf(const std::vector<std::uint8_t>& file)
{
    std::vector<Record> out;
    ByteReader r(std::span<const std::uint8_t>(file).subspan(CTarn3Doc::kHeadSize));
    while (r.remaining() >= CTarn3Doc::kValueRecordSize) {
        std::int32_t t, i, c;
        std::int16_t l;
        std::string text;
        r.i32le(t), r.i32le(i), r.i32le(c), r.text(40, text), r.i16le(l);
        out.push_back({t, i, c, text, l});
    }
    return out;
}

// Overwrites the four revision bytes at offset 4 of the head, least significant byte first, so a
// saved file looks as if another revision wrote it.
void setRevision(std::vector<std::uint8_t>& file, std::uint32_t bits)
{
    for (int i = 0; i < 4; ++i)
        file[std::size_t(4 + i)] = std::uint8_t(bits >> (8 * i));
}

} // namespace

// Directories come in a fixed chain with each per-arm kind grouped. ParameterCount counts values
// rather than parameter codes, as the arithmetic below shows.
TEST(CTarn3Doc, BuildsTheDirectoryChainAndCountsValues)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    std::vector<std::string> names;
    for (const auto& d : doc->Directories())
        names.push_back(d->DisplayName());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Config",    "System",    "Arm 1",     "Arm 2",     "Arm 3",     "Arm 4",
                                        "Arm 5",     "Arm 6",     "Meter 1",   "Meter 2",   "Meter 3",   "Meter 4",
                                        "Meter 5",   "Meter 6",   "Product 1", "Product 2", "Product 3", "Product 4",
                                        "Product 5", "Product 6", "Bay A",     "Bay B",     "Recipe"}));
    // Config 12 + System 5 + 6 arms x 2 + 6 meters x 6 arms x 2 + 6 products x 6 arms x 1 + bays 2 + 50 recipes x 3
    EXPECT_EQ(doc->ParameterCount(), 12 + 5 + 12 + 72 + 36 + 2 + 150);
}

// Without the Config definition file, no directory at all is built, not only the Config one.
TEST(CTarn3Doc, WithoutConfigDefinitionsThereAreNoDirectories)
{
    test::DocumentFixture f;
    std::filesystem::remove(CDirectory::DefinitionFile(f.dir.path(), "Config"));
    auto doc = f.NewDocument();
    EXPECT_TRUE(doc->Directories().empty());
    std::filesystem::remove(CDirectory::DefinitionFile(f.dir.path(), "Bay B"));
}

// No parameter has a value yet, so the saved file is the head alone. Arm addresses sit at 4-byte
// steps from offset 78, arm n at 78 + 4 × (n − 1).
TEST(CTarn3Doc, NewDocumentSavesOnlyTheHead)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    const auto file = doc->Save();
    ASSERT_EQ(file.size(), 176u);
    EXPECT_EQ(file[0], 0x37);
    EXPECT_EQ(file[1], 0x77);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 38), "Tarnvale III Data File (.T3X) ");
    EXPECT_EQ(file[78], 1) << "base address";
    EXPECT_EQ(file[82], 2) << "arm 2 address";
    EXPECT_EQ(file[102], 1) << "protocol of a new document: Minicomputer";
}

// Only values that were set are saved, and in the order of the directory chain (Arm, Meter,
// Recipe) even though they were set as Meter, Recipe, Arm.
TEST(CTarn3Doc, SavesValueRecordsWithTheirIndexes)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    // Directory 10 of the chain is Meter 3: Config is 0, System 1, the six arms 2 to 7, and Meter
    // 1 is 8.
    CDirectory* meter3 = doc->Directories()[10].get();
    ASSERT_EQ(meter3->DisplayName(), "Meter 3");
    // ValueIndex takes the arm counted from 0, so 1 selects the value for arm 2.
    meter3->FindParam(201)->SetValue(std::size_t(meter3->ValueIndex(1)), "123"); // meter 3 of arm 2
    meter3->FindParam(201)->securityLevel = 2;
    doc->FindParam(CDirectory::Recipe, 2)->SetValue(9, "Premium");
    doc->FindParam(CDirectory::Arm, 109)->SetValue(3, "2");

    const auto records = recordsOf(doc->Save());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].type, CDirectory::Arm);
    EXPECT_EQ(records[0].index, 3);
    EXPECT_EQ(records[1].type, CDirectory::Meter);
    EXPECT_EQ(records[1].index, 8) << "2 + 1 x 6";
    EXPECT_EQ(records[1].text, "123");
    EXPECT_EQ(records[1].level, 2);
    EXPECT_EQ(records[2].type, CDirectory::Recipe);
    EXPECT_EQ(records[2].index, 9);
    // The recipe value was given no security level, and it saves as -1.
    EXPECT_EQ(records[2].level, -1);
}

// Every head field and values in several directories are changed, then the file is loaded into a
// second document and saved again; equal bytes show that Load restores all that Save wrote.
TEST(CTarn3Doc, SaveLoadSaveGivesTheSameBytes)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    doc->SetPort(3);
    // SetArmAddress counts arms from 0, so this sets arm 4's address to 0.
    doc->SetArmAddress(3, 0);
    doc->SetCodePage(2);
    doc->SetDescription("Bay 4 blender, north rack");
    doc->SetParamNumber(CDirectory::Config, 1, 0, 2);
    doc->SetParamText(CDirectory::System, 101, 0, std::string(60, 'x')); // cut to 39 on saving
    // Directory 12 is Meter 5, and ValueIndex(5) is its value for arm 6.
    doc->Directories()[12]->FindParam(402)->SetValue(std::size_t(doc->Directories()[12]->ValueIndex(5)), "1.0025");
    const auto first = doc->Save();

    auto other = f.NewDocument();
    std::string error;
    ASSERT_TRUE(other->Load(first, error)) << error;
    EXPECT_EQ(other->Port(), 3);
    EXPECT_EQ(other->ArmAddress(3), 0);
    EXPECT_EQ(other->Description(), "Bay 4 blender, north rack");
    EXPECT_EQ(other->FindParam(CDirectory::System, 101)->Value(0), std::string(39, 'x'));
    EXPECT_EQ(other->Save(), first);
    EXPECT_TRUE(f.ui.messages.empty());
}

// Each case patches the revision after saving. An older or integer revision gets the last-saved
// notice with two decimals, integer 10 reading as 10.00, below 10.26. A newer revision gets the
// data-loss warning, and the current one gets nothing; the load succeeds in every case.
TEST(CTarn3Doc, LoadingRevisionMessages)
{
    struct Case {
        const char* what;
        std::uint32_t bits;
        const char* message; // null: none
    };
    const Case cases[] = {
        {"current", std::bit_cast<std::uint32_t>(10.26f), nullptr},
        {"older", std::bit_cast<std::uint32_t>(9.5f),
         "This file was last saved with Velquist Revision 9.50\nProgram codes added after Revision 9.50 will not yet "
         "have values programmed."},
        {"integer 10", 10u,
         "This file was last saved with Velquist Revision 10.00\nProgram codes added after Revision 10.00 will not "
         "yet have values programmed."},
        {"newer", std::bit_cast<std::uint32_t>(10.3f),
         "This file was created with a newer revision Velquist (Rev10.30). Not all data will be loaded.\nWarning: "
         "Saving the file from this Velquist (rev 10.26) may result in data loss."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::DocumentFixture f;
        auto doc = f.NewDocument();
        auto file = doc->Save();
        setRevision(file, c.bits);
        std::string error;
        ASSERT_TRUE(doc->Load(file, error));
        if (c.message) {
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0], c.message);
        } else {
            EXPECT_TRUE(f.ui.messages.empty());
        }
    }
}

TEST(CTarn3Doc, RefusedAndOddFilesChangeNothingOrSkipRecords)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    doc->SetParamNumber(CDirectory::Config, 1, 0, 1);
    auto file = doc->Save();

    auto fresh = f.NewDocument();
    fresh->SetPort(9);
    std::string error;
    auto wrongMagic = file;
    wrongMagic[0] = 0x47;
    EXPECT_FALSE(fresh->Load(wrongMagic, error));
    // A wrong magic and a file shorter than the 176-byte head are both refused before anything is
    // applied, so the port set earlier stays 9.
    EXPECT_FALSE(fresh->Load(std::span<const std::uint8_t>(file).first(100), error)) << "a file cut inside the head";
    EXPECT_EQ(fresh->Port(), 9) << "a refused file changes nothing";

    // Unknown directory type, unknown code, index outside the values, and a partial record.
    ByteWriter extra;
    auto record = [&extra](int type, int index, int code, const char* text) {
        extra.i32le(type), extra.i32le(index), extra.i32le(code), extra.text(text, 40), extra.i16le(1);
    };
    // Records the document cannot place are skipped one by one: directory type 9 does not exist,
    // code 999 is not in Config, and index 5 lies past code 2's values. The record for code 3
    // after them still loads.
    record(9, 0, 1, "x");
    record(CDirectory::Config, 0, 999, "x");
    record(CDirectory::Config, 5, 2, "x");
    record(CDirectory::Config, 0, 3, "5");
    file.insert(file.end(), extra.data().begin(), extra.data().end());
    // Twenty trailing bytes are less than one 54-byte record and are ignored, so the load still
    // succeeds.
    file.insert(file.end(), 20, 0xEE);
    ASSERT_TRUE(fresh->Load(file, error)) << error;
    EXPECT_EQ(fresh->FindParam(CDirectory::Config, 1)->Value(0), "1");
    EXPECT_EQ(fresh->FindParam(CDirectory::Config, 2)->Value(0), "");
    EXPECT_EQ(fresh->FindParam(CDirectory::Config, 2)->securityLevel, 1);
    EXPECT_EQ(fresh->FindParam(CDirectory::Config, 3)->Value(0), "5");
}

TEST(CTarn3Doc, SaveFileKeepsTheOldFileWhenWritingFails)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    std::string error;
    const auto path = f.dir / "site.T3X";
    ASSERT_TRUE(doc->SaveFile(path, error)) << error;
    EXPECT_EQ(doc->Title(), "site.T3X");
    // Saving into a folder that does not exist fails and keeps the title of the last good save,
    // and the file written first still loads.
    EXPECT_FALSE(doc->SaveFile(f.dir / "no-such-folder" / "x.T3X", error));
    EXPECT_EQ(doc->Title(), "site.T3X");
    auto loaded = f.NewDocument();
    ASSERT_TRUE(loaded->LoadFile(path, error)) << error;
}

TEST(CTarn3Doc, LoadFileRefusesWhatIsNotADocumentFile)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    std::string error;
    // /dev/zero is refused because it is not a regular file, and the document gets no path.
    EXPECT_FALSE(doc->LoadFile("/dev/zero", error));
    EXPECT_EQ(error, "Cannot open /dev/zero: it is not a regular file");
    EXPECT_TRUE(doc->PathName().empty());

    // A file of the largest size loads (its records match nothing); one byte more is refused.
    const auto big = f.dir / "big.T3X";
    auto file = doc->Save();
    // The head is padded with zero bytes up to MaxFileSize; those records match nothing and are
    // skipped, while one byte more fails the size check.
    file.resize(std::size_t(doc->MaxFileSize()), 0);
    ASSERT_TRUE(FileIo::WriteAtomically(big, file));
    EXPECT_TRUE(doc->LoadFile(big, error)) << error;
    file.push_back(0);
    ASSERT_TRUE(FileIo::WriteAtomically(big, file));
    EXPECT_FALSE(doc->LoadFile(big, error));
}

// Here Config code 1 is the arm count, codes 2 and 4 are the types of arms 1 and 2, and code 5 is
// arm 2's product count. A straight arm gets one meter and one product, and the ratio arm as many
// meters as products. Arm 3 has no type value, so it gets neither.
TEST(CTarn3Doc, ArmLayoutFromConfiguration)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    auto set = [&doc](int code, int n) { doc->SetParamNumber(CDirectory::Config, code, 0, n); };
    set(1, 3);
    set(2, 0); // arm 1 straight
    set(4, 2); // arm 2 ratio ...
    set(5, 3); // ... with 3 products
    set(14, 9); // (meter count of arm 1, unused: arm 1 is not type 5)
    // SetArmAddress counts arms from 0, so index 2 is arm 3, the configured arm whose address 0
    // raises the message below.
    doc->SetArmAddress(2, 0);
    doc->FindParam(CDirectory::Arm, 109)->SetValue(1, "1");
    ASSERT_TRUE(doc->UpdateArmLayout());
    EXPECT_EQ(doc->ConfiguredArms(), 3);
    EXPECT_EQ(doc->MetersPerArm(), (std::array<int, 6>{1, 3, 0, 0, 0, 0})) << "arm 3 has no type code";
    EXPECT_EQ(doc->ProductsPerArm(), (std::array<int, 6>{1, 3, 0, 0, 0, 0}));
    EXPECT_EQ(doc->BaysInUse(), 1);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0],
              "You have configured Arm 3 for use, but the arm address is 0. \nSelect 'Options|Options "
              "for this Tarnvale III...' and enter a valid address (1-99)");

    // Eight arms are cut to six with a message, and a bay B input in code 303 raises the bays in
    // use to 2.
    f.ui.messages.clear();
    set(1, 8);
    set(303, 46); // a bay B input
    ASSERT_TRUE(doc->UpdateArmLayout());
    EXPECT_EQ(doc->ConfiguredArms(), 6);
    EXPECT_EQ(doc->BaysInUse(), 2);
    EXPECT_EQ(f.ui.messages.front(), "The maximum number of arms supported by this firmware is 6");
}

// For a parameter with options, a number from 0 up to the maximum gets the option at that position
// after it, so 2 gives "2 Ratio". 3 lies above the maximum and -1 below 0, so both stay bare. A
// value index outside the values, 7 or -1, changes nothing and adds no value.
TEST(CTarn3Doc, SetParamNumberAddsTheOptionText)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    CParam* p = doc->FindParam(CDirectory::Config, 2);
    p->flags = CParam::kHasOptions;
    p->maximum = 2;
    p->options = {"Straight", "Sequential", "Ratio"};
    doc->SetParamNumber(CDirectory::Config, 2, 0, 2);
    EXPECT_EQ(p->Value(0), "2 Ratio");
    doc->SetParamNumber(CDirectory::Config, 2, 0, 3);
    EXPECT_EQ(p->Value(0), "3");
    doc->SetParamNumber(CDirectory::Config, 2, 0, -1);
    EXPECT_EQ(p->Value(0), "-1");
    doc->SetParamNumber(CDirectory::Config, 2, 7, 1); // outside the values: ignored
    doc->SetParamNumber(CDirectory::Config, 2, -1, 1);
    EXPECT_EQ(p->values, std::vector<std::string>{"-1"});
}

TEST(CTarn3Doc, BayBInputsAreLookedForAmongTheDigitalInputsOnly)
{
    test::DocumentFixture f;
    // A configuration with digital outputs after the digital inputs: 502 = 46 is an output
    // function, not a bay B input.
    FileIo::WriteAtomically(
        CDirectory::DefinitionFile(f.dir.path(), "Config"),
        test::DefinitionFile({test::Definition(1, 1, "%*.*d", 1), test::Definition(2, 1, "%*.*d", 1),
                              test::Definition(301, 1, "%*.*d", 2), test::Definition(302, 1, "%*.*d", 2),
                              test::Definition(303, 1, "%*.*d", 2), test::Definition(501, 1, "%*.*d", 2),
                              test::Definition(502, 1, "%*.*d", 2)}));
    auto doc = f.NewDocument();
    auto set = [&doc](int code, int n) { doc->SetParamNumber(CDirectory::Config, code, 0, n); };
    set(1, 1);
    set(2, 0);
    set(502, 46);
    // With 46 only in the output code 502, no bay B input is found, so no bay is in use.
    ASSERT_TRUE(doc->UpdateArmLayout());
    EXPECT_EQ(doc->BaysInUse(), 0);
    set(303, 46);
    ASSERT_TRUE(doc->UpdateArmLayout());
    EXPECT_EQ(doc->BaysInUse(), 2);
}

// Code 14 holds a number too large for an int; the meter count is cut to six, and the product
// count from code 3 is unaffected.
TEST(CTarn3Doc, HugeMeterCountIsCappedAtSix)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    doc->SetParamNumber(CDirectory::Config, 1, 0, 1);
    doc->SetParamNumber(CDirectory::Config, 2, 0, 5); // arm 1 counts its meters in code 14
    doc->SetParamNumber(CDirectory::Config, 3, 0, 2);
    doc->SetParamText(CDirectory::Config, 14, 0, "99999999999");
    ASSERT_TRUE(doc->UpdateArmLayout());
    EXPECT_EQ(doc->MetersPerArm()[0], 6);
    EXPECT_EQ(doc->ProductsPerArm()[0], 2);
}

// Each case patches one 32-bit little-endian head field of a valid file: the port at 74, arm
// addresses at 78 to 98, the protocol at 102 and the character set at 106. Values out of range
// refuse the whole file with a message naming the field, while the boundary values 99, 0 and 4
// load.
TEST(CTarn3Doc, FilesWithPortsAddressesOrSettingsOutOfRangeAreRefused)
{
    struct Case {
        const char* what;
        std::size_t offset; // in the head
        std::int32_t value;
        const char* error; // null: accepted
    };
    const Case cases[] = {
        {"base address 300", 78, 300, "The file is damaged: the address 300 of arm 1 is outside 0..99."},
        {"arm 6 address 100", 98, 100, "The file is damaged: the address 100 of arm 6 is outside 0..99."},
        {"arm 2 address -1", 82, -1, "The file is damaged: the address -1 of arm 2 is outside 0..99."},
        {"port 100", 74, 100, "The file is damaged: its port 100 is outside 0..99."},
        {"port -3", 74, -3, "The file is damaged: its port -3 is outside 0..99."},
        {"protocol 2", 102, 2, "The file is damaged: its protocol 2 is unknown."},
        {"character set 5", 106, 5, "The file is damaged: its character set 5 is unknown."},
        {"arm 6 address 99", 98, 99, nullptr},
        {"arm 3 address 0", 86, 0, nullptr},
        {"port 99", 74, 99, nullptr},
        {"character set 4", 106, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::DocumentFixture f;
        auto source = f.NewDocument();
        // The source file carries a value record for Config code 1, so an empty value after a
        // refused load shows that no record was applied.
        source->SetParamNumber(CDirectory::Config, 1, 0, 1);
        auto file = source->Save();
        for (int i = 0; i < 4; ++i)
            file[c.offset + std::size_t(i)] = std::uint8_t(std::uint32_t(c.value) >> (8 * i));

        auto doc = f.NewDocument();
        doc->SetPort(9);
        std::string error;
        if (c.error) {
            EXPECT_FALSE(doc->Load(file, error));
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(doc->Port(), 9) << "nothing changed";
            EXPECT_EQ(doc->FindParam(CDirectory::Config, 1)->Value(0), "");
        } else {
            EXPECT_TRUE(doc->Load(file, error)) << error;
        }
    }
}
