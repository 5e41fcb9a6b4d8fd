/*
 * Checks EquationRecord, which encodes one parsed equation line into a fixed-size download record
 * and decodes such records back into lines. Encoding adds constants to an EquationConstants that
 * all lines of one download share. For assigned lines it appends the destination key as a last
 * operand, and it reorders IF expressions so the condition comes first. Decoding maps keys back to
 * rows, reports unknown keys through the UI and DecodeNotes, and refuses records that no line can
 * express. The round-trip test requires each shape to decode to the kinds, values and operators it
 * was encoded from.
 */
#include "equations/CEquationDoc.h"
#include "equations/EquationConstants.h"
#include "equations/EquationParser.h"
#include "equations/EquationRecord.h"
#include "equations/EquationTables.h"
#include "equations/EquationText.h"

#include "EquationFixtures.h"
#include "ScriptedUi.h"
#include "bytes/ByteWriter.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

using T = EquationTables;

// The bytes of a record: enabled byte, five kinds, five values, four operator words.
EquationRecord::Bytes Record(std::uint16_t number, std::uint8_t enabled, std::array<std::uint8_t, 5> kinds,
                             std::array<std::uint32_t, 5> values, std::array<std::uint32_t, 4> words)
{
    // Big-endian throughout, 2 + 2 + 1 + 5 + 20 + 16 + 4 = 50 bytes; the record number fills both
    // leading 16-bit fields.
    ByteWriter out;
    out.u16be(number);
    out.u16be(number);
    out.u8(enabled);
    for (auto k : kinds)
        out.u8(k);
    for (auto v : values)
        out.u32be(v);
    for (auto w : words)
        out.u32be(w);
    out.u32be(0);
    EquationRecord::Bytes r{};
    std::copy(out.data().begin(), out.data().end(), r.begin());
    return r;
}

struct RecordFixture : ::testing::Test {
    DataItemCatalogue catalogue = test::EquationCatalogue();
    test::ScriptedUi ui;
    CEquationDoc set{&catalogue, &ui};

    // Unlike the other fixtures this validates before pushing, so a line is checked against the
    // set without itself; the returned reference points into the vector and can be invalidated by
    // the next Add.
    CEquation& Add(int destination, int index, const std::string& expression)
    {
        CEquation line;
        line.destination = destination;
        line.destinationIndex = std::int16_t(index);
        std::string text;
        EXPECT_TRUE(EquationParser::ValidateLine(line, expression, set, text)) << expression << ": " << text;
        set.Lines().push_back(line);
        return set.Lines().back();
    }

    // Decodes with the fixture's catalogue and UI, so unknown keys show up in ui.messages as well
    // as in the notes.
    std::optional<CEquation> Decode(const EquationRecord::Bytes& record, EquationRecord::DecodeNotes& notes)
    {
        return EquationRecord::DecodeLine(record, &catalogue, &ui, notes);
    }
};

TEST_F(RecordFixture, EncodesAnAssignedLine)
{
    Add(T::kTempBool, 1, "TRUE");
    const CEquation& line = Add(8, 5, "TEMPBOOL1 AND USERBOOL2"); // DIGOUT5
    EquationConstants constants;
    // TEMPBOOL1 is sent as its position 0 and USERBOOL2 as a register key, and the DIGOUT5
    // destination is the last operand, equal to DestinationKey(8, 5) in the tables test. No
    // constants are used, so both tables stay empty.
    const auto record = EquationRecord::EncodeLine(line, set, constants);
    EXPECT_EQ(record, Record(0, 1, {0x0A, 0xFD, 0xFD, 0, 0}, {0, 0x06200001, 0x091F002F, 0, 0},
                             {0x0115, 0x0102, 0x0100, 0x0100}));
    EXPECT_TRUE(constants.integers.empty());
    EXPECT_TRUE(constants.floats.empty());
}

TEST_F(RecordFixture, MovesTheIfBehindItsCondition)
{
    Add(T::kTempBool, 1, "TRUE");
    const CEquation& line = Add(T::kTempBool, 2, "TRUE IF TEMPBOOL1");
    EquationConstants constants;
    // TRUE becomes integer constant 1 at table index 0, placed after TEMPBOOL1; a temporary
    // destination adds no destination operand.
    const auto record = EquationRecord::EncodeLine(line, set, constants);
    // The third word is the untouched IF preset.
    EXPECT_EQ(record, Record(0, 1, {0x0A, 0x19, 0, 0, 0}, {0, 0, 0, 0, 0}, {0x010C, 0x010C, 0x010C, 0x0100}));
    EXPECT_EQ(constants.integers, std::vector<double>{1});
}

TEST_F(RecordFixture, EncodesOperandsAndFlags)
{
    Add(T::kTempFloat, 1, "2.5");
    CEquation& line = Add(T::kFirstTimer + 2, 3, "TEMPFLOAT1 > PI AND NOT USERBOOL7"); // TIMER3
    line.SetDisabled(true);
    EquationConstants constants;
    constants.floats = {2.5}; // indexes run on over the whole download
    // PI is appended after the preset 2.5, so its float operand carries index 1; the disabled line
    // has enabled byte 0, and TIMER3's key is the last operand.
    const auto record = EquationRecord::EncodeLine(line, set, constants);
    EXPECT_EQ(record, Record(0, 0, {0x0C, 0x14, 0xFD, 0xFD, 0}, {0, 1, 0x06200006, 0x071E0200, 0},
                             {0x012B, 0x0119, 0x0102, 0x0100}));
    EXPECT_EQ(constants.floats, (std::vector<double>{2.5, 3.141592653589793}));
}

// "value IF NOT a AND b": the condition NOT a AND b first, then IF and the value (the value
// also stays in the slot after it, as it does behind a single condition operand).
TEST_F(RecordFixture, MovesTheIfBehindANegatedCondition)
{
    const CEquation& one = Add(T::kTempBool, 1, "USERBOOL1 IF NOT USERBOOL9");
    EquationConstants constants;
    EXPECT_EQ(EquationRecord::EncodeLine(one, set, constants),
              Record(0, 1, {0xFD, 0xFD, 0xFD, 0, 0}, {0x06200008, 0x06200000, 0x06200000, 0, 0},
                     {0x010B, 0x010C, 0x010C, 0x0100}));
    const CEquation& two = Add(T::kTempBool, 2, "USERBOOL1 IF NOT USERBOOL9 AND USERBOOL2");
    // The constants object is shared with the first encode, as lines of one download share it.
    EXPECT_EQ(EquationRecord::EncodeLine(two, set, constants),
              Record(0, 1, {0xFD, 0xFD, 0xFD, 0xFD, 0}, {0x06200008, 0x06200001, 0x06200000, 0x06200000, 0},
                     {0x010B, 0x0115, 0x010C, 0x0100}));
}

TEST_F(RecordFixture, ConstantBytesCountUpToTheFirstEmptySlot)
{
    struct Case {
        const char* expression;
        int bytes;
    };
    // Integers up to 255 count one byte and floats four: 1 + 2 * 2.5 gives 1 + 1 + 4 = 6, PI * E
    // gives 8, TRUE AND OFF gives 2, and 300 parses as a float, giving 4.
    const Case cases[] = {
        {"1 + 2 * 2.5", 6}, {"PI * E", 8}, {"TRUE AND OFF", 2}, {"USERFLOAT1 + 300", 4}, {"USERFLOAT1 - USERFLOAT2", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EquationRecord::ConstantBytes(Add(T::kTempFloat, 9, c.expression)), c.bytes) << c.expression;
    // Clearing the first kind stops the count at once, so the later constant 2 is not counted.
    CEquation gap = Add(T::kTempFloat, 9, "1 + 2");
    gap.kinds[0] = CEquation::None;
    EXPECT_EQ(EquationRecord::ConstantBytes(gap), 0);
}

TEST_F(RecordFixture, DecodesTheExamplesBack)
{
    EquationRecord::DecodeNotes notes;
    // The record from EncodesAnAssignedLine, numbered 2, decodes to DIGOUT5: the trailing key
    // becomes the destination, position 0 a TempBool operand, USERBOOL2 the register value 1 * 256
    // + 2, and the operator words reduce to AND (3).
    auto assigned = Decode(
        Record(2, 1, {0x0A, 0xFD, 0xFD, 0, 0}, {0, 0x06200001, 0x091F002F, 0, 0}, {0x0115, 0x0102, 0x0100, 0x0100}),
        notes);
    ASSERT_TRUE(assigned);
    EXPECT_EQ(assigned->destination, 8);
    EXPECT_EQ(assigned->destinationIndex, 5);
    EXPECT_EQ(assigned->disabled, 0);
    EXPECT_EQ(assigned->kinds, (std::array<std::int32_t, 5>{CEquation::TempBool, CEquation::Register}));
    EXPECT_EQ(assigned->values, (std::array<double, 5>{0, 1 * 256 + 2}));
    EXPECT_EQ(assigned->operators, (std::array<std::int32_t, 5>{3}));

    // The IF moves back in front, so the integer constant comes first and kIf joins it to
    // TEMPBOOL. With no destination key the line is <NOT USED>, and enabled byte 0 marks it
    // disabled.
    auto moved = Decode(Record(3, 0, {0x0A, 0x19, 0, 0, 0}, {0, 0, 0, 0, 0}, {0x010C, 0x010C, 0x010C, 0x0100}), notes);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->destination, T::kNotUsed);
    EXPECT_EQ(moved->disabled, 1);
    EXPECT_EQ(moved->kinds, (std::array<std::int32_t, 5>{CEquation::IntegerConstant, CEquation::TempBool}));
    EXPECT_EQ(moved->operators, (std::array<std::int32_t, 5>{T::kIf}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(notes.unknownKeys, 0);
}

TEST_F(RecordFixture, DecodesDestinationsFromKeys)
{
    struct Case {
        std::uint32_t key;
        int row, index;
    };
    // Timer keys decode to the first timer row whatever their number, and analog output 6 decodes
    // to the last analog output row.
    const Case cases[] = {
        {0x06200063, T::kUserBool, 100},
        {0x04200000, T::kUserFloat, 1},
        {0x091F002B, 4, 1},
        {0x091F0078, 81, 78},
        {0x061E0000, T::kUserAlarm, 0},
        {0x071E0400, T::kFirstTimer, 5},
        {0x04230005, T::kLastAnaOut, 6},
    };
    for (const Case& c : cases) {
        EquationRecord::DecodeNotes notes;
        // The destination key sits in the second slot after an integer constant; once taken as the
        // destination, that slot reads back as None.
        auto line =
            Decode(Record(1, 1, {0x19, 0xFD, 0, 0, 0}, {0, c.key, 0, 0, 0}, {0x0102, 0x0100, 0x0100, 0x0100}), notes);
        ASSERT_TRUE(line) << std::hex << c.key << notes.error;
        EXPECT_EQ(line->destination, c.row) << std::hex << c.key;
        EXPECT_EQ(line->destinationIndex, c.index) << std::hex << c.key;
        EXPECT_EQ(line->kinds[1], CEquation::None);
    }
}

TEST_F(RecordFixture, DecodeReportsWhatNoLineExpresses)
{
    EquationRecord::DecodeNotes notes;
    // The end record.
    EXPECT_FALSE(Decode(EquationRecord::Bytes{}, notes));
    EXPECT_TRUE(notes.error.empty());
    // An operand key that names no item: told, and read as 0.
    auto unknown =
        Decode(Record(1, 1, {0xFD, 0x19, 0, 0, 0}, {0x01000000, 0, 0, 0, 0}, {0x0115, 0x0100, 0x0100, 0x0100}), notes);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->values[0], 0);
    EXPECT_EQ(notes.unknownKeys, 1);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Register referenced by equation line not found"});
    // An operator code that is not in the table.
    EXPECT_FALSE(Decode(Record(1, 1, {0x19, 0x19, 0, 0, 0}, {0, 1, 0, 0, 0}, {0x0118, 0x0100, 0x0100, 0x0100}), notes));
    EXPECT_NE(notes.error, "");
    // An assignment to a data item that is not an output register.
    EXPECT_FALSE(
        Decode(Record(1, 1, {0x19, 0xFD, 0, 0, 0}, {0, 0x04110000, 0, 0, 0}, {0x0102, 0x0100, 0x0100, 0x0100}), notes));
    EXPECT_NE(notes.error, "");
    // Digital output 79 does not exist.
    EXPECT_FALSE(
        Decode(Record(1, 1, {0x19, 0xFD, 0, 0, 0}, {0, 0x091F0079, 0, 0, 0}, {0x0102, 0x0100, 0x0100, 0x0100}), notes));
}

// Every shape of line the encoder moves and assigns comes back as it was typed (temporaries
// and constants come back as positions and table indexes, which the image fixes up).
TEST_F(RecordFixture, EncodeThenDecodeGivesTheExpressionBack)
{
    struct Case {
        int destination, index;
        const char* expression;
    };
    const Case cases[] = {
        {8, 5, "USERBOOL9 AND USERBOOL2"},
        {T::kUserFloat, 2, "USERFLOAT1"},
        {T::kNotUsed, 0, "USERFLOAT9 * USERFLOAT1"},
        {T::kUserAlarm, 0, "USERBOOL9 IF USERBOOL9 OR USERBOOL3"},
        {T::kFirstTimer, 4, "USERBOOL1 IF NOT USERBOOL9"},
        {T::kTempBool, 4, "USERBOOL1 IF NOT USERBOOL9"},
        {T::kTempBool, 6, "USERBOOL1 IF NOT USERBOOL9 AND USERBOOL2"},
        {T::kUserBool, 2, "USERBOOL1 IF NOT USERBOOL9 OR USERBOOL3"},
        {T::kUserBool, 1, "NOT USERBOOL9 XOR USERBOOL4"},
        {T::kFirstAnaOut + 1, 2, "SQRT USERFLOAT9 + USERFLOAT2"},
        {T::kTempFloat, 2, "USERFLOAT1 + USERFLOAT2 + USERFLOAT3 + USERFLOAT4 + USERFLOAT5"},
        {T::kTempBool, 2, "USERBOOL1 IF USERBOOL9 AND USERBOOL2 AND USERBOOL3 AND USERBOOL4"},
        {T::kTempBool, 3, "USERBOOL1 IF USERBOOL9"},
        {T::kTempBool, 5, "USERBOOL1"},
        {T::kTempFloat, 5, "USERFLOAT1"},
        {T::kUserFloat, 3, "TIMER16 * USERFLOAT2"},
    };
    for (const Case& c : cases) {
        const CEquation& line = Add(c.destination, c.index, c.expression);
        EquationConstants constants;
        auto record = EquationRecord::EncodeLine(line, set, constants);
        // EncodeLine writes record number 0; this sets the low byte so the record carries number 1
        // before decoding.
        record[1] = 1;
        EquationRecord::DecodeNotes notes;
        auto back = Decode(record, notes);
        ASSERT_TRUE(back) << c.expression << ": " << notes.error;
        EXPECT_EQ(back->kinds, line.kinds) << c.expression;
        EXPECT_EQ(back->values, line.values) << c.expression;
        EXPECT_EQ(back->operators, line.operators) << c.expression;
        // Only assigned destinations travel in the record. Keys are compared because timers come
        // back on the first timer row, and other destinations come back as <NOT USED>.
        if (T::IsAssigned(c.destination)) {
            EXPECT_EQ(T::DestinationKey(back->destination, back->destinationIndex),
                      T::DestinationKey(line.destination, line.destinationIndex))
                << c.expression;
        } else {
            EXPECT_EQ(back->destination, T::kNotUsed);
        }
    }
}

} // namespace
