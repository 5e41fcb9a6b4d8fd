/*
 * Checks BuildEquationImage, which turns an equation document into a download image, and
 * ParseEquationImage, which reads such an image back into a document. The image is a 30-byte
 * header, one 50-byte record per non-comment line plus a closing record, the constant tables and a
 * final byte. The size checks trace totals through that layout. The refusals cover empty sets,
 * oversized constant tables or images, and lines that no longer check out. The read-back tests
 * require that rebuilding a parsed image reproduces its lines and constants, and that damaged
 * input leaves the target document empty.
 */
#include "equations/CEquationDoc.h"
#include "equations/EquationImage.h"
#include "equations/EquationParser.h"
#include "equations/EquationTables.h"

#include "EquationFixtures.h"
#include "ScriptedUi.h"
#include "bytes/ByteWriter.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

using T = EquationTables;
using Bytes = std::vector<std::uint8_t>;

struct ImageFixture : ::testing::Test {
    DataItemCatalogue catalogue = test::EquationCatalogue();
    test::ScriptedUi ui;
    CEquationDoc doc{&catalogue, &ui};

    void Add(int destination, int index, const std::string& typed)
    {
        CEquation line;
        line.destination = destination;
        line.destinationIndex = std::int16_t(index);
        std::string expression = typed;
        if (destination != T::kComment)
            EquationParser::NormalizeExpression(expression);
        // Lines are added before they are checked, so that a temporary may be defined later.
        doc.Lines().push_back(line);
        std::string text;
        EXPECT_TRUE(EquationParser::ValidateLine(doc.Lines().back(), expression, doc, text)) << typed << ": " << text;
    }

    // Returns an empty image after a failed build so the test can continue; the failure itself is
    // recorded with the builder's message.
    EquationDownloadImage Build()
    {
        std::string message;
        auto image = BuildEquationImage(doc, message);
        EXPECT_TRUE(image) << message;
        return image ? *image : EquationDownloadImage();
    }

    // Expects the build to fail and returns the message the builder left.
    std::string Refusal()
    {
        std::string message;
        EXPECT_FALSE(BuildEquationImage(doc, message));
        return message;
    }
};

// Display texts of all lines in order, so a read-back set can be compared as a whole.
std::vector<std::string> Texts(const CEquationDoc& doc)
{
    std::vector<std::string> texts;
    for (const CEquation& line : doc.Lines())
        texts.push_back(line.text);
    return texts;
}

TEST_F(ImageFixture, CommentsAreCountedButNotSent)
{
    Add(T::kComment, 0, "first");
    Add(T::kUserBool, 1, "USERBOOL2");
    Add(T::kComment, 0, "last");
    const auto image = Build();
    // 30 header bytes, 50 for the one sent line, 50 for the end record, 4 for empty constant
    // tables and 1 closing byte make 135.
    EXPECT_EQ(image.totalSize, 30 + 100 + 4 + 1);
    ASSERT_EQ(image.lines.size(), 1u);
    // In the record layout of EquationRecordTest the first four bytes are the record number twice,
    // so this record is numbered 1 even though it is the document's second line.
    EXPECT_EQ(Bytes(image.lines[0].begin(), image.lines[0].begin() + 4), (Bytes{0, 1, 0, 1}));
    EXPECT_EQ(image.constants, Bytes(4, 0));
    EXPECT_EQ(image.endRecord, Bytes(50, 0));
    // The header is the word EQUATIONS in a 20-byte field followed by ten bytes, among them the
    // total size 135 and a line count of 3 that includes both comments.
    ByteWriter header;
    header.text("EQUATIONS", 20);
    for (std::uint8_t b : {1, 5, 0, 135, 0, 3, 0x01, 0xF4, 0, 0})
        header.u8(b);
    EXPECT_EQ(image.header, header.data());
    EXPECT_EQ(image.Bytes().size(), 135u);
}

TEST_F(ImageFixture, HeaderTellsLinesStartDisabled)
{
    Add(T::kUserBool, 1, "USERBOOL2");
    doc.SetDisableAll(true);
    // Byte 20, the first byte after the EQUATIONS field, is 1 in the previous test and 0 once
    // disable-all is set.
    EXPECT_EQ(Build().header[20], 0);
}

TEST_F(ImageFixture, FloatingTableGoesBeforeTheIntegerTable)
{
    Add(T::kTempFloat, 1, "1 + 2 * 2.5");
    const auto image = Build();
    // 2.5 is the only non-integer, so the float table holds one 4-byte big-endian entry; 1 and 2
    // go as single bytes in the integer table, whose count 2 is followed by those bytes and four
    // zeros, so the tables total 8 + 10 = 18 bytes.
    EXPECT_EQ(image.constants, (Bytes{0x00, 0x14, 0x00, 0x01, 0x40, 0x20, 0x00, 0x00, // 2.5f
                                      0x00, 0x19, 0x00, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(image.totalSize, 30 + 100 + 18 + 1);
}

TEST_F(ImageFixture, OddConstantBytesGetOneMoreIntegerEntry)
{
    Add(T::kTempFloat, 1, "1 + 2 + 3");
    // Three one-byte integers give an odd count, so the count is raised to 4 and a zero entry
    // follows 1, 2 and 3 before the four trailing zeros.
    EXPECT_EQ(Build().constants, (Bytes{0x00, 0x19, 0x00, 0x04, 1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(ImageFixture, ConstantTablesBelongToOneBuild)
{
    // A second build from the same document must not carry constants over from the first, so PI
    // and 7 keep their table positions and the bytes match.
    Add(T::kTempFloat, 1, "PI + 7");
    const auto first = Build();
    EXPECT_EQ(Build().Bytes(), first.Bytes());
}

TEST_F(ImageFixture, RefusesWhatCannotBeSent)
{
    EXPECT_EQ(Refusal(), "No Entries Defined. Nothing to download.");
    Add(T::kComment, 0, "only a comment");
    EXPECT_EQ(Refusal(), "All lines contain comments. Nothing to download.");

    doc.Lines().clear();
    for (int i = 0; i < 50; ++i) // 50 x 20 constant bytes + 4 (one table) + 4 = 1008
        Add(T::kTempFloat, i + 1, "PI * E * PI * E * PI");
    EXPECT_EQ(Refusal(), "Constant data exceeds allowable size... reduce number of constants");
    // Dropping one line removes one group of 20 constant bytes and brings the tables under the
    // limit, so this build succeeds.
    doc.Lines().resize(49); // 980 + 4 + 4 = 988
    Build();

    doc.Lines().clear();
    for (int i = 0; i < 239; ++i) // 30 + 50 * 240 + 4 + 1 = 12035
        Add(T::kUserBool, 1, "USERBOOL2");
    EXPECT_EQ(Refusal(), "Equation set too large for destination buffer - reduce size/simplify");
    doc.Lines().resize(238); // 11985
    EXPECT_EQ(Build().totalSize, 11985);

    // A temporary whose defining line was deleted: named, never sent referring to nothing.
    doc.Lines().clear();
    // TRUE AND FALSE defines TEMPBOOL1. Erasing that line leaves the digital output, now the first
    // line, referring to an undefined temporary, and the build names that line's error instead of
    // sending it.
    Add(T::kTempBool, 1, "TRUE AND FALSE");
    Add(T::kFirstDigOut, 1, "TEMPBOOL1 OR ON");
    doc.Lines().erase(doc.Lines().begin());
    EXPECT_EQ(Refusal(), "Line 1 does not check out (Error 9 - TEMP USED BEFORE DEFINITION). "
                         "Correct or delete it before the download.");
}

// A set using every operand kind, sent and read back. Named constants come back as plain
// constants (PI as its single-precision value), temporaries numbered in the order of their
// first use, a temporary no line uses as <NOT USED>; timers as the first timer row.
TEST_F(ImageFixture, ReadBackGivesTheSameLines)
{
    // Catalogue keys whose display names appear in the expected texts, showing that data item
    // operands survive the round trip.
    const std::uint32_t input = DataItemCatalogue::MakeKey(0, 1, 21, 0, 3);
    const std::uint32_t batch = DataItemCatalogue::MakeKey(1, 4, 17, 0, 0);
    // TRUE and OFF read back as the plain numbers 1 and 0. The temporaries used are TEMPBOOL1,
    // TEMPBOOL7, TEMPBOOL9 and TEMPFLOAT4, which come back as TEMPBOOL1, TEMPBOOL2, TEMPBOOL3 and
    // TEMPFLOAT1; TEMPFLOAT2 is defined but never used.
    Add(T::kTempBool, 1, "TRUE AND USERBOOL2");
    Add(T::kComment, 0, "not sent");
    Add(T::kTempFloat, 4, "PI * USERFLOAT3 + 2.5");
    Add(8, 5, "TEMPBOOL1 AND NOT @" + std::to_string(input));
    Add(T::kUserAlarm, 0, "TEMPFLOAT4 > @" + std::to_string(batch));
    Add(T::kFirstTimer + 2, 3, "1 IF TEMPBOOL1");
    Add(T::kFirstAnaOut + 1, 2, "TEMPFLOAT4 * -2");
    Add(T::kUserFloat, 4, "SQRT TEMPFLOAT4");
    Add(T::kTempBool, 7, "OFF");
    Add(T::kNotUsed, 0, "5");
    Add(81, 78, "TIMER16 > 300");
    Add(T::kTempBool, 9, "1 IF TEMPBOOL1 AND TEMPBOOL7");
    Add(T::kTempFloat, 2, "USERFLOAT1");
    Add(T::kUserBool, 100, "NOT TEMPBOOL9");
    const auto image = Build();

    CEquationDoc back(&catalogue, &ui);
    std::string message;
    // The whole image, header and end record included, is parsed into a fresh document on the same
    // catalogue.
    ASSERT_TRUE(ParseEquationImage(image.Bytes(), back, message)) << message;
    EXPECT_EQ(Texts(back), (std::vector<std::string>{
                               "TEMPBOOL1 = 1 AND USERBOOL2",
                               "TEMPFLOAT1 = 3.14159 * USERFLOAT3 + 2.5",
                               "DIGOUT5 = TEMPBOOL1 AND NOT Digital I/O Status(3) Input State",
                               "Set User Alarm TEMPFLOAT1 > Arm 2 Batch Data Gross Volume",
                               "TIMER3 = 1 IF TEMPBOOL1",
                               "ANA_OUT2 = TEMPFLOAT1 * -2",
                               "USERFLOAT4 = SQRT TEMPFLOAT1",
                               "TEMPBOOL2 = 0",
                               "<NOT USED> = 5",
                               "DIGOUT78 = TIMER16 > 300",
                               "TEMPBOOL3 = 1 IF TEMPBOOL1 AND TEMPBOOL2",
                               "<NOT USED> = USERFLOAT1",
                               "USERBOOL100 = NOT TEMPBOOL3",
                           }));
    // PI travels in the float table at single precision, so the value read back equals the
    // float-rounded PI widened to double, not the full double.
    EXPECT_EQ(back.Lines()[1].values[0], double(float(3.141592653589793)));
    // No unknown-key message was raised, so every data item key was found in the catalogue.
    EXPECT_TRUE(ui.messages.empty());

    // Sent again, the read-back set gives the same image.
    std::string again;
    // The records and constant tables must match byte for byte, so the renumbered temporaries and
    // plain constants encode exactly as the originals did.
    auto rebuilt = BuildEquationImage(back, again);
    ASSERT_TRUE(rebuilt) << again;
    EXPECT_EQ(rebuilt->lines, image.lines);
    EXPECT_EQ(rebuilt->constants, image.constants);
}

TEST_F(ImageFixture, DamagedImagesAreRefusedAndChangeNothing)
{
    // A temporary bool, then a temporary float whose value 2.5 goes in the float table and whose
    // condition refers to the first line.
    Add(T::kTempBool, 1, "TRUE");
    Add(T::kTempFloat, 1, "2.5 IF TEMPBOOL1");
    const Bytes image = Build().Bytes();
    CEquationDoc back(&catalogue, &ui);
    std::string message;
    // Every cut inside the lines or the tables is refused; the final 00 byte is not needed.
    for (std::size_t size = 0; size + 1 < image.size(); ++size) {
        EXPECT_FALSE(ParseEquationImage(std::span(image).first(size), back, message)) << size;
        EXPECT_FALSE(message.empty());
        EXPECT_TRUE(back.Lines().empty());
    }
    struct Damage {
        std::size_t offset;
        std::uint8_t value;
    };
    // Line 2's temporary refers to line 6; its float index to entry 9; an unknown operator.
    const Damage damages[] = {{80 + 13, 5}, {80 + 17, 9}, {80 + 33, 0x99}};
    for (const Damage& d : damages) {
        Bytes bad = image;
        bad[d.offset] = d.value;
        EXPECT_FALSE(ParseEquationImage(bad, back, message)) << d.offset;
        EXPECT_TRUE(back.Lines().empty());
    }
    // After all these refusals the intact image still parses into both lines, so a failed parse
    // leaves nothing behind that blocks the next one.
    EXPECT_TRUE(ParseEquationImage(image, back, message)) << message;
    EXPECT_EQ(back.Lines().size(), 2u);
}

} // namespace
