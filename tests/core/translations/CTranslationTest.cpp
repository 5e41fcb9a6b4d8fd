// The built-in literal table, the .LGX file (layout, upgrade from earlier revisions, refused
// files) and the upper-case reset.
#include "archive/ArchiveWriter.h"
#include "document/CFileHeader.h"
#include "translations/CTranslation.h"
#include "translations/DefaultLiterals.h"
#include "translations/RevisionEditLists.h"

#include "ScriptedUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// An .LGX image as a program of `revision` wrote it, with `texts`.
Bytes FileOf(float revision, const std::vector<std::string>& texts, const std::string& name = "Deutsch",
             std::int32_t characterSet = 0, std::uint32_t magic = CFileHeader::kTranslationMagic)
{
    // The file is written as the header with the given magic and revision, a little-endian i32
    // character set, the name field, a text count and then each text as a string.
    ArchiveWriter ar;
    CFileHeader header = CFileHeader::ForType(magic, CTranslation::kFileTypeText);
    header.revision = revision;
    header.Write(ar);
    ar.bytes().i32le(characterSet);
    ar.writeTextField(name);
    ar.writeCount(std::uint32_t(texts.size()));
    for (const std::string& t : texts)
        ar.writeString(t);
    return ar.take();
}

// Texts "T0", "T1", ... so that their places after an upgrade show.
std::vector<std::string> Numbered(std::size_t count)
{
    // Text i is "T" followed by its index, so after an upgrade each stored text's new position can
    // be read off directly.
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back("T" + std::to_string(i));
    return texts;
}

} // namespace

TEST(DefaultLiterals, HoldTheFirmwaresTableInItsStructure)
{
    // 4135 literals, where index 4134 is the sentinel "LAST LITERAL".
    EXPECT_EQ(DefaultLiterals::kCount, 4135u);
    const std::vector<std::pair<std::size_t, std::string>> named = {
        {0, "Tarnvale III Ready"},
        {1, "Press SET key"},
        {2, "Printing"},
        {3, "Please Card In"},
        {11, ""},
        {29, "Press START when ready"},
        {107, "Press number of arm to stop!\nPressing <Stop> a second time stops ALL arms!"},
        {162, "001 Mode"},
        {163, "000 Load Arm Configuration"},
        {170, "002 Arm1 Config"},
        {188, "020 Number of Injectors"},
        {189, "Enter the number of load arms associated with this Tarnvale."},
        {220, "103 In 3"},
        {1557, "AC: Add Comm Failure"},
        {1628, "CL: Clean Line Alarm"},
        {3336, "Press CLEAR to cancel."},
        {3347, "Analog Input Test"},
        {4008, "# Transactions Stored"},
        {4132, "Reset All Arms"},
        {4133, "Reset Arm"},
        {4134, "LAST LITERAL"},
    };
    for (const auto& [index, text] : named)
        EXPECT_EQ(DefaultLiterals::Text(index), text) << "entry " << index;
    // An index one past the end returns an empty text rather than failing.
    EXPECT_EQ(DefaultLiterals::Text(4135), "");

    int lineFeeds = 0, numbered = 0;
    // Three digits and a space at the start of a literal; 1306 of the literals from 162 to 2953
    // match this pattern.
    const std::regex codeName("^[0-9]{3} .*");
    for (std::size_t i = 0; i < DefaultLiterals::kCount; ++i) {
        const std::string text(DefaultLiterals::Text(i));
        // No built-in text is longer than kMaxLength, and fifteen of them contain a line feed.
        EXPECT_LE(text.size(), DefaultLiterals::kMaxLength) << "entry " << i;
        lineFeeds += text.find('\n') != std::string::npos;
        if (i >= 162 && i <= 2953)
            numbered += std::regex_match(text, codeName);
    }
    EXPECT_EQ(lineFeeds, 15);
    EXPECT_EQ(numbered, 1306);
}

TEST(CTranslation, NewDocumentSavesTheLayoutWithEmptyTexts)
{
    CTranslation doc;
    doc.OnNewDocument();
    EXPECT_EQ(doc.Name(), "New Translation");
    const Bytes file = doc.Save();
    // Header 74, character set 4, name 33, count 2, then 4135 empty texts of one byte each.
    ASSERT_EQ(file.size(), 74u + 4 + 33 + 2 + 4135);
    // Bytes 0 to 3 hold the translation magic; the file-type text starts at byte 8.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x47, 0x77, 0, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[8])), "TarnvaleREZA Translation (.LGX)");
    // The name field starts at byte 78, which is the 74-byte header plus the 4-byte character set.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[78])), "New Translation");
    EXPECT_EQ(file[110], 0) << "byte 32 of the name field";
    // The count at bytes 111 and 112 is little-endian: 0x27 + 0x10 * 256 = 4135 texts.
    EXPECT_EQ(file[111], 0x27);
    EXPECT_EQ(file[112], 0x10);

    CTranslation back;
    std::string error;
    ASSERT_TRUE(back.Load(file, error)) << error;
    // Loading and saving a current-revision file gives back the same bytes, and the file is not
    // marked as upgraded.
    EXPECT_EQ(back.Save(), file);
    EXPECT_FALSE(back.Upgraded());
}

TEST(CTranslation, KeepsBytesAndThe32CharacterName)
{
    CTranslation doc;
    doc.OnNewDocument();
    // Of the 35 characters given, 32 are kept and "XYZ" is dropped.
    doc.SetName("A name of exactly thirty-two ch.XYZ");
    EXPECT_EQ(doc.Name().size(), 32u);
    doc.SetCharacterSet(4);
    // 0xAA is undefined in code page 1253: it is kept as it is.
    doc.Texts()[5] = "\xC1\xAA\xE2";
    doc.Texts()[4000] = std::string(300, 'x'); // a length of 255 or more: FF and a u16
    CTranslation back;
    std::string error;
    ASSERT_TRUE(back.Load(doc.Save(), error)) << error;
    EXPECT_EQ(back.Name(), doc.Name());
    EXPECT_EQ(back.CharacterSet(), 4);
    EXPECT_EQ(back.Texts(), doc.Texts());
}

TEST(CTranslation, RefusesFilesItCannotReadAndStaysAsItWas)
{
    // A 10.26 file is read without any upgrade step; each bad file below is built from this
    // layout.
    const Bytes good = FileOf(10.26f, Numbered(4135));
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes truncated(good.begin(), good.end() - 3);
    Bytes hugeCount = FileOf(10.26f, {});
    // Sets the two-byte count to 0xFFFF and appends four bytes giving a count of 0x7FFFFFFF, with
    // no texts after it.
    hugeCount[111] = 0xFF, hugeCount[112] = 0xFF;
    hugeCount.insert(hugeCount.end(), {0xFF, 0xFF, 0xFF, 0x7F});
    const std::vector<Case> cases = {
        {"another kind's magic", FileOf(10.26f, Numbered(4135), "x", 0, CFileHeader::kReportMagic)},
        {"truncated", truncated},
        {"a count larger than the file", hugeCount},
        {"empty", {}},
    };
    // For every bad file, Load returns false with an error and the document keeps its earlier text
    // and name.
    for (const Case& c : cases) {
        CTranslation doc;
        doc.OnNewDocument();
        doc.Texts()[0] = "kept";
        std::string error;
        EXPECT_FALSE(doc.Load(c.file, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(doc.Texts()[0], "kept") << c.what;
        EXPECT_EQ(doc.Name(), "New Translation") << c.what;
    }
}

TEST(CTranslation, UpgradesAFileOfAnEarlierRevision)
{
    struct Case {
        const char* what;
        float revision;
        std::size_t stored;
    };
    const std::vector<Case> cases = {
        {"10.25: no edit list, resized only", 10.25f, 4000},
        {"1.0: two empty texts before old text 36, then every later list", 1.0f, 3266},
    };
    // Both files get the previous-revision message once, are marked upgraded, are padded to
    // kTextCount, and keep T33 at index 33.
    for (const Case& c : cases) {
        ScriptedUi ui;
        CTranslation doc(&ui);
        std::string error;
        ASSERT_TRUE(doc.Load(FileOf(c.revision, Numbered(c.stored)), error)) << c.what;
        EXPECT_EQ(ui.messages, std::vector<std::string>{CTranslation::kPreviousRevisionText}) << c.what;
        EXPECT_TRUE(doc.Upgraded()) << c.what;
        EXPECT_EQ(doc.Texts().size(), CTranslation::kTextCount) << c.what;
        EXPECT_EQ(doc.Texts()[33], "T33") << c.what;
    }

    ScriptedUi ui;
    CTranslation doc(&ui);
    std::string error;
    ASSERT_TRUE(doc.Load(FileOf(10.25f, Numbered(4000)), error));
    // A 10.25 file is only resized: its 4000 texts stay in place and texts 4000 onward are empty.
    EXPECT_EQ(doc.Texts()[3999], "T3999");
    EXPECT_EQ(doc.Texts()[4000], "");

    // Loads a second file into the same document, replacing what the first load left.
    ASSERT_TRUE(doc.Load(FileOf(1.0f, Numbered(3266)), error));
    // Revision 1.0's own list {36, 36} puts two empty texts before old text 36; the later
    // lists follow, among them 10.07's, which inserts one before the text then numbered 34.
    const std::vector<std::string> around(doc.Texts().begin() + 33, doc.Texts().begin() + 40);
    // The indexes run 33 to 39: T33, the empty text from 10.07's insertion, T34 and T35, the two
    // empty texts from 1.0's list, and then T36.
    EXPECT_EQ(around, (std::vector<std::string>{"T33", "", "T34", "T35", "", "", "T36"}));
}

TEST(CTranslation, KeepsAFileOfUnknownRevisionAsStored)
{
    ScriptedUi ui;
    CTranslation doc(&ui);
    std::string error;
    // 10.255 matches no revision in the edit lists, so after both messages the 100 texts are kept
    // as stored and the document is not marked upgraded.
    ASSERT_TRUE(doc.Load(FileOf(10.255f, Numbered(100), "Old"), error)) << error;
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{CTranslation::kPreviousRevisionText, CTranslation::kUnknownRevisionText}));
    EXPECT_FALSE(doc.Upgraded());
    EXPECT_EQ(doc.Texts(), Numbered(100));
    EXPECT_EQ(doc.Name(), "Old");
    // Saved, it has the whole table again.
    CTranslation back;
    // Saving writes the full table, and loading that file gives kTextCount texts with the stored
    // ones unchanged.
    ASSERT_TRUE(back.Load(doc.Save(), error));
    EXPECT_EQ(back.Texts().size(), CTranslation::kTextCount);
    EXPECT_EQ(back.Texts()[99], "T99");
}

TEST(CTranslation, ResetToDefaultsPutsTheUpperCaseBuiltInTexts)
{
    CTranslation doc;
    doc.OnNewDocument();
    // -100 is an impossible hint value, so a missed observer call shows up in the last check.
    int hint = -100;
    doc.AddObserver([&](int h) { hint = h; });
    // Fills each literal with its built-in text in upper case, leaves the sentinel empty, does not
    // mark the document modified, and notifies observers with kHintReset.
    doc.ResetToDefaults();
    EXPECT_EQ(doc.Texts()[1], "PRESS SET KEY");
    EXPECT_EQ(doc.Texts()[4133], "RESET ARM");
    EXPECT_EQ(doc.Texts()[4134], "") << "the sentinel is never used";
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(hint, CTranslation::kHintReset);
}

TEST(RevisionEditLists, StepsFollowTheirLists)
{
    // Maps a file revision to the index of its edit list; 10.26 and the unknown 10.255 get no
    // index.
    EXPECT_EQ(RevisionEditLists::RevisionIndex(0.0f), 0);
    EXPECT_EQ(RevisionEditLists::RevisionIndex(10.0f), 10);
    EXPECT_EQ(RevisionEditLists::RevisionIndex(10.1f), 20);
    EXPECT_EQ(RevisionEditLists::RevisionIndex(10.25f), 35);
    EXPECT_FALSE(RevisionEditLists::RevisionIndex(10.26f));
    EXPECT_FALSE(RevisionEditLists::RevisionIndex(10.255f));

    // The lengths and the 870 insertions of the lists in use; each list ascends and inserts
    // only within the numbering it applies to.
    const std::vector<std::pair<int, std::size_t>> lengths = {
        {0, 15},  {1, 2},    {2, 0},    {3, 3},   {4, 6},    {5, 0},   {6, 0},   {7, 172}, {8, 127},
        {9, 83},  {10, 127}, {11, 166}, {12, 0},  {13, 445}, {14, 89}, {15, 5},  {16, 43}, {17, 6},
        {18, 13}, {19, 34},  {20, 7},   {21, 24}, {22, 33},  {23, 40}, {24, 18}, {25, 0},  {35, 0}};
    for (const auto& [index, length] : lengths)
        EXPECT_EQ(RevisionEditLists::List(index).size(), length) << "index " << index;
    // 3265 numbered texts, upgraded from index 0 through every list, become 4135 texts, 870 of
    // them empty.
    std::vector<std::string> texts = Numbered(4135 - 870);
    RevisionEditLists::Upgrade(texts, 0);
    EXPECT_EQ(texts.size(), 4135u) << "every list's insertions land";
    EXPECT_EQ(std::ranges::count(texts, std::string()), 870);

    // List 4's three pairs each start with 0, and applying it leaves four texts unchanged.
    const std::vector<std::int32_t> list4(RevisionEditLists::List(4).begin(), RevisionEditLists::List(4).end());
    EXPECT_EQ(list4, (std::vector<std::int32_t>{0, 348, 0, 349, 0, 350}));
    texts = Numbered(4);
    RevisionEditLists::ApplyStep(texts, RevisionEditLists::List(4));
    EXPECT_EQ(texts, Numbered(4)) << "zero pairs change nothing";

    // A removal and repeated insertions, as the step's rules have them.
    texts = Numbered(5);
    // The expected result is the one the step's own rules give for this list: one text inserted
    // before T1, then the negative pair's removal and insertions.
    const std::int32_t edits[] = {1, 1, -3, 5};
    RevisionEditLists::ApplyStep(texts, edits);
    EXPECT_EQ(texts, (std::vector<std::string>{"T0", "", "", "T1", "T2", "T4", ""}));
}
