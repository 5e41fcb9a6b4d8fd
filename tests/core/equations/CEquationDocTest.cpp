/*
 * Checks that an equation document saves to a fixed binary layout and loads back to equal lines,
 * name and disable-all flag, both from memory and through a file opened by its document kind.
 * DocFixture builds a small set on the test catalogue. Load must refuse foreign headers, every
 * truncation and single-byte damage, and must leave the target document untouched when it does.
 * OldFile writes files of earlier revisions so that the renumbering of register rows in
 * revision-zero files can be traced. The last test pins how a temporary's defining line is found
 * by position.
 */
#include "equations/CEquationDoc.h"
#include "equations/EquationParser.h"
#include "equations/EquationTables.h"

#include "archive/ArchiveWriter.h"
#include "document/CFileHeader.h"
#include "document/DocumentKinds.h"
#include "model/DefinitionSource.h"

#include "EquationFixtures.h"
#include "ScriptedUi.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

using T = EquationTables;
using Bytes = std::vector<std::uint8_t>;

struct DocFixture : ::testing::Test {
    DataItemCatalogue catalogue = test::EquationCatalogue();
    CEquationDoc doc{&catalogue};

    // Pushes the line before validating it, so ValidateLine works on the copy the document holds
    // and the document already contains that line; a failed check only records a test failure and
    // leaves the line in place.
    void Add(int destination, int index, const std::string& expression, bool disabled = false)
    {
        CEquation line;
        line.destination = destination;
        line.destinationIndex = std::int16_t(index);
        line.SetDisabled(disabled);
        doc.Lines().push_back(line);
        std::string text;
        EXPECT_TRUE(EquationParser::ValidateLine(doc.Lines().back(), expression, doc, text)) << text;
    }

    // Covers a comment, a temporary, a disabled digital output given by raw row 8 with index 5,
    // and a user float built from named constants; disable-all is set so that the file has to
    // carry that flag too.
    void Fill()
    {
        doc.SetName("Bay lights");
        doc.SetDisableAll(true);
        Add(T::kComment, 0, "lights on when a batch runs");
        Add(T::kTempBool, 1, "USERBOOL3 AND NOT USERBOOL4");
        Add(8, 5, "TEMPBOOL1 OR TIMER2", true);
        Add(T::kUserFloat, 2, "PI * 2.5 + 7");
    }
};

// A file written field by field: header with `revision`, then lines given as
// (destination, register operand value) or a comment.
Bytes OldFile(float revision, const std::vector<std::pair<std::int32_t, double>>& lines)
{
    // After the header come a text field, a zero 32-bit word and the line count; each line then
    // starts with an object tag and its destination.
    ArchiveWriter ar;
    CFileHeader header = CFileHeader::ForType(CFileHeader::kEquationMagic, CEquationDoc::kFileTypeText);
    header.revision = revision;
    header.Write(ar);
    ar.writeTextField("old");
    ar.bytes().i32le(0);
    ar.writeCount(std::uint32_t(lines.size()));
    for (const auto& [destination, operand] : lines) {
        ar.writeObjectTag("CEquation", 0);
        ar.bytes().i32le(destination);
        if (destination == 59) { // the comment row of those files
            ar.writeString(";  old comment");
            continue;
        }
        // Non-comment rows carry a 16-bit 1 and five slots of an 8-byte value, a 4-byte kind and a
        // 4-byte operator; only slot 0 is filled, as a Register operand holding the given value,
        // and a 32-bit zero closes the row.
        ar.bytes().i16le(1);
        for (int s = 0; s < 5; ++s) {
            ar.bytes().f64le(s == 0 ? operand : 0);
            ar.bytes().i32le(s == 0 ? CEquation::Register : 0);
            ar.bytes().i32le(0);
        }
        ar.bytes().i32le(0);
    }
    return ar.take();
}

TEST_F(DocFixture, FileLayout)
{
    Fill();
    const Bytes file = doc.Save();
    // The type text sits at 8 and the name at 74, with a zero byte at 106; the disable-all flag
    // follows as a 32-bit 1, then the line count 4 in two bytes, and then the first object names
    // its 9-letter class.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x67, 0x77, 0, 0}));
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 8 + 30), "TarnvaleREZA EquationSet(.EQX)");
    EXPECT_EQ(std::string(file.begin() + 74, file.begin() + 74 + 10), "Bay lights");
    EXPECT_EQ(file[106], 0);
    EXPECT_EQ(Bytes(file.begin() + 107, file.begin() + 113), (Bytes{1, 0, 0, 0, 4, 0}));
    const std::string tag("\xFF\xFF\x00\x00\x09\x00"
                          "CEquation",
                          15);
    EXPECT_EQ(std::string(file.begin() + 113, file.begin() + 113 + 15), tag);
    // The comment: destination 99 and its text; the next line refers to the class.
    const std::string comment = ";  lights on when a batch runs";
    EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 133), (Bytes{99, 0, 0, 0, std::uint8_t(comment.size())}));
    // The comment text is 30 characters long, so the second line's class reference starts at 133 +
    // 30 = 163.
    const std::size_t next = 133 + comment.size();
    EXPECT_EQ(Bytes(file.begin() + long(next), file.begin() + long(next) + 2), (Bytes{0x01, 0x80}));
}

TEST_F(DocFixture, SaveLoadRoundTrip)
{
    Fill();
    const Bytes file = doc.Save();
    CEquationDoc loaded(&catalogue);
    std::string error;
    ASSERT_TRUE(loaded.Load(file, error)) << error;
    EXPECT_EQ(loaded.Lines(), doc.Lines());
    EXPECT_EQ(loaded.Name(), "Bay lights");
    EXPECT_TRUE(loaded.DisableAll());
    EXPECT_EQ(loaded.Lines()[2].text, "DIGOUT5 = TEMPBOOL1 OR TIMER2");
    // Saving the loaded copy must reproduce the very same bytes, so nothing in the file is dropped
    // or altered on load.
    EXPECT_EQ(loaded.Save(), file);

    // Through the file system, atomically, as the kinds table opens it.
    test::TempDir dir;
    ASSERT_TRUE(doc.SaveFile(dir / "set.EQX", error)) << error;
    test::ScriptedUi ui;
    // The file was written with an upper-case extension and is looked up with a lower-case one,
    // and the lookup still finds the equation-set kind.
    const DocumentKind* kind = DocumentKinds::ForPath(dir / "set.eqx");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->name, DocumentKinds::kEquationSet);
    EXPECT_EQ(kind->Filter(), "Velquist REZA Equation File (*.EQX)");
    // The document the kind creates starts empty; its lines come only from the LoadFile that
    // follows.
    auto opened = kind->create({DefinitionSource(dir.path()), ui});
    auto* set = dynamic_cast<CEquationDoc*>(opened.get());
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->Lines().empty());
    ASSERT_TRUE(set->LoadFile(dir / "set.EQX", error)) << error;
    EXPECT_EQ(set->Save(), file);
}

TEST_F(DocFixture, NameKeepsThirtyTwoCharacters)
{
    doc.SetName(std::string(40, 'N'));
    EXPECT_EQ(doc.Name(), std::string(32, 'N'));
    // Built without a catalogue; the saved document has no lines, so only the name passes through
    // the file.
    CEquationDoc loaded;
    std::string error;
    ASSERT_TRUE(loaded.Load(doc.Save(), error));
    EXPECT_EQ(loaded.Name(), std::string(32, 'N'));
}

TEST_F(DocFixture, RefusesOtherFilesAndDamagedOnes)
{
    Fill();
    const Bytes good = doc.Save();
    CEquationDoc loaded(&catalogue);
    loaded.SetName("unchanged");
    std::string error;
    // Only the first two bytes change, so each variant differs from a good file only in its magic;
    // known other kinds and an unknown value must all give the same message.
    for (std::uint32_t magic : {CFileHeader::kConfigurationMagic, CFileHeader::kReportMagic, 0x7768u}) {
        Bytes other = good;
        other[0] = std::uint8_t(magic & 0xFF);
        other[1] = std::uint8_t(magic >> 8);
        EXPECT_FALSE(loaded.Load(other, error));
        EXPECT_EQ(error, "Unexpected file format.");
    }
    // Every strict prefix of a good file, from empty up to one byte short, must fail.
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(loaded.Load(std::span(good).first(size), error)) << size;
    struct Damage {
        std::size_t offset;
        std::uint8_t value;
    };
    // Using the layout checked in FileLayout: the comment object starts at 128, its destination
    // and length byte take 5 bytes, its text 30 and the class reference 2.
    const std::size_t line1 = 128 + 5 + 30 + 2; // after the comment and the class reference
    // Offsets inside the second line follow the slot layout OldFile writes: 4 bytes of
    // destination, 2 more bytes, then the first slot's 8-byte value, its kind at +8 and its
    // operator from +12.
    const Damage damages[] = {
        {line1, 107}, // destination outside the table
        {line1 + 4 + 2 + 8, 9}, // operand kind 9
        {line1 + 4 + 2 + 12, 27}, // operator index 27
        {line1 + 4 + 2 + 13, 0x02}, // operator bits beyond the NOT flag
        {111, 0xFF}, // more lines than the file holds
    };
    for (const Damage& d : damages) {
        Bytes bad = good;
        bad[d.offset] = d.value;
        EXPECT_FALSE(loaded.Load(bad, error)) << d.offset;
        EXPECT_FALSE(error.empty());
    }
    // None of the refused loads may change the earlier name or the empty line list.
    EXPECT_EQ(loaded.Name(), "unchanged");
    EXPECT_TRUE(loaded.Lines().empty());
}

TEST(CEquationDoc, RevisionZeroFilesRenumberRegisterRows)
{
    // Register values are row * 256 + number. Rows 42 and 43 of a revision-zero file move to the
    // user-alarm and first-timer rows, and the row part of register operands shifts the same way,
    // so 43 * 256 + 1 becomes 83 * 256 + 1, while row 41 stays; 59 becomes the comment row and 66
    // the unused row.
    const Bytes old = OldFile(0, {{41, 41 * 256 + 38}, {42, 42 * 256}, {43, 43 * 256 + 1}, {59, 0}, {66, 0}});
    CEquationDoc doc;
    std::string error;
    ASSERT_TRUE(doc.Load(old, error)) << error;
    const auto& lines = doc.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].destination, 41);
    EXPECT_EQ(lines[0].values[0], 41 * 256 + 38);
    EXPECT_EQ(lines[1].destination, T::kUserAlarm);
    EXPECT_EQ(lines[1].values[0], 82 * 256);
    EXPECT_EQ(lines[2].destination, T::kFirstTimer);
    EXPECT_EQ(lines[2].values[0], 83 * 256 + 1);
    EXPECT_EQ(lines[3].destination, T::kComment);
    EXPECT_EQ(lines[3].text, ";  old comment");
    EXPECT_EQ(lines[4].destination, T::kNotUsed);
    // A file of this program keeps its rows.
    ASSERT_TRUE(doc.Load(OldFile(10.26f, {{42, 42 * 256}}), error)) << error;
    EXPECT_EQ(doc.Lines()[0].destination, 42);
    EXPECT_EQ(doc.Lines()[0].values[0], 42 * 256);
}

TEST_F(DocFixture, FindTempDefinitionCountsLinesThatAreNotComments)
{
    Fill();
    Add(T::kTempFloat, 3, "1");
    Add(T::kTempBool, 1, "0");
    // Positions are 1-based among non-comment lines, and the first definition wins. After Fill and
    // the two Adds, TEMPBOOL1 is at positions 1 and 5 and TEMPFLOAT3 at position 4, after the
    // temporary, the digital output and the user float; 0 means no definition.
    EXPECT_EQ(doc.FindTempDefinition(T::kTempBool, 1), 1);
    EXPECT_EQ(doc.FindTempDefinition(T::kTempFloat, 3), 4);
    EXPECT_EQ(doc.FindTempDefinition(T::kTempFloat, 1), 0);
    EXPECT_EQ(doc.FindTempDefinition(T::kTempBool, 2), 0);
}

} // namespace
