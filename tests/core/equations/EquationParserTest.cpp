/*
 * Checks the steps of EquationParser on the test catalogue. NormalizeExpression spaces out and
 * upper-cases typed text. ParseExpression fills a line's five operand kinds, its values and its
 * operator slots, or returns a numbered result code. ValidateLine parses against the line's
 * destination and produces either the display text or an "Error n - " text. EquationText is
 * checked for rebuilding expression text from parsed fields, and the last test pins the register
 * rows, destination keys and result texts of EquationTables.
 */
#include "equations/CEquation.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationParser.h"
#include "equations/EquationTables.h"
#include "equations/EquationText.h"

#include "EquationFixtures.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

using T = EquationTables;

// A set with TEMPBOOL1 and TEMPFLOAT1 defined, on the test catalogue.
struct ParserFixture : ::testing::Test {
    DataItemCatalogue catalogue = test::EquationCatalogue();
    CEquationDoc set{&catalogue};

    // The two temporaries are bare lines holding only a destination and an index, which is enough
    // for parsing to count TEMPBOOL1 and TEMPFLOAT1 as defined; index 2 of either kind stays
    // undefined and gives result 9.
    ParserFixture()
    {
        CEquation tempBool;
        tempBool.destination = T::kTempBool;
        tempBool.destinationIndex = 1;
        CEquation tempFloat;
        tempFloat.destination = T::kTempFloat;
        tempFloat.destinationIndex = 1;
        set.Lines() = {tempBool, tempFloat};
    }

    // Parses into a fresh line and checks the result code, returning the line even after a failure
    // so its fields can be inspected.
    CEquation Parsed(const std::string& text, int expected = 0)
    {
        CEquation line;
        EXPECT_EQ(EquationParser::ParseExpression(line, text, set), expected) << text;
        return line;
    }
};

TEST(EquationParser, NormalizesSpacingAndCase)
{
    struct Case {
        const char* typed;
        const char* normalized;
    };
    const Case cases[] = {
        {"5-3", "5 -3"}, // a minus before a digit stays with it
        {"PI*2", "PI * 2"}, // split after a named constant
        {"TEMPFLOAT1<=2", "TEMPFLOAT1 <= 2"}, // "<=" stays one token
        {"USERFLOAT1=5", "USERFLOAT1 = 5"},
        {"sqrt tempfloat1", "SQRT TEMPFLOAT1"}, // SQR inside SQRT is not split
        {"TRUEAND FALSE", "TRUE AND FALSE"},
        {"true xor false   ", "TRUE XOR FALSE"}, // OR inside XOR is not split
        {"TRUE IFF FALSE", "TRUE IFF FALSE"}, // IF inside IFF is not split
        {"ABC+1", "ABC+ 1"}, // a name ending in a letter is not split
        // The rule splits before an operator that follows a digit, so this one is split.
        {"TEMPBOOL1AND TRUE", "TEMPBOOL1 AND TRUE"},
    };
    for (const Case& c : cases) {
        std::string text = c.typed;
        EquationParser::NormalizeExpression(text);
        EXPECT_EQ(text, c.normalized) << c.typed;
    }
}

TEST_F(ParserFixture, ResultCodesOfFaultyExpressions)
{
    struct Case {
        const char* text;
        int result;
    };
    // Codes in these cases: 1 for empty text, 2 for an unreadable token, 3 for a data item key the
    // catalogue lacks, 4 for a register number out of range, 5 for two operands without an
    // operator, 6 for a missing operand, 8 for six or more operands, 9 for an undefined temporary
    // and 10 for IF after an AND. DIGOUT is shown as a destination but is not accepted as an
    // operand name, so it gives 2.
    const Case cases[] = {
        {"", 1},
        {"   ", 1},
        {"TRUE IF", 6},
        {"IF TRUE", 6},
        {"TRUE AND", 6},
        {"TRUE AND NOT", 6}, // NOT flags AND; the operand is still missing
        {"AND TRUE", 6},
        {"TRUE AND OR FALSE", 6},
        {"TRUE IF ABS TEMPFLOAT1", 6},
        {"TRUE AND FALSE IF ON", 10},
        {"USERBOOL0", 4},
        {"USERBOOL101", 4},
        {"USERFLOAT0", 4},
        {"TIMER17", 4},
        {"TIMER0", 4},
        {"ANA_OUT7", 4},
        {"DIGOUT3", 2},
        {"USERBOOL1X", 2},
        {"FOO", 2},
        {"1.2.3", 2},
        {"1E999", 2},
        {"-1E39", 2}, // beyond single precision
        {"@", 2},
        {"@12AB", 2},
        {"@0", 3},
        {"@16777216", 3}, // 0x01000000: no such item
        {"@18153472", 3}, // 0x01150000: Input State has elements, element 0 is none
        {"@18153481", 3}, // 0x01150009: above its 8 elements
        {"@99999999999", 3},
        {"TRUE FALSE", 5},
        {"TRUE NOT FALSE", 5},
        {"TEMPBOOL2", 9},
        {"TEMPFLOAT2 + 1", 9},
        {"1 + 2 + 3 + 4 + 5 + 6", 8},
        {"1 + 2 + 3 + 4 + 5 + 6 + 7", 8},
    };
    for (const Case& c : cases)
        Parsed(c.text, c.result);
}

TEST_F(ParserFixture, SixthOperandEndsTheParseAndClearsTheFifthOperator)
{
    // Six operands would need a fifth operator; the parse stops at the sixth operand and zeroes
    // that slot, so the line keeps five operands and four operators.
    CEquation line = Parsed("1 + 2 + 3 + 4 + 5 + 6", 8);
    EXPECT_EQ(line.operators[4], 0);
}

TEST_F(ParserFixture, FillsOperandsAndOperators)
{
    struct Case {
        const char* text;
        std::array<std::int32_t, 5> kinds;
        std::array<double, 5> values;
        std::array<std::int32_t, 5> operators;
    };
    // Kind 1 covers named constants, told apart by value (TRUE 0, FALSE 1, PI 4). Kind 2 is
    // integers like 5 and 255, and kind 3 is the numbers here that are negative, fractional or
    // 256. Register values are row * 256 + number, so TIMER16 uses the first timer row 83 while
    // ANA_OUT3 uses its own row 102. A NOT after AND is folded in as kNotFlag, while a leading NOT
    // or one after IF takes its own slot as 2.
    const Case cases[] = {
        // A negative floating number after an operand is a subtraction of its absolute value.
        {"5 -3", {2, 3}, {5, 3.0}, {16}},
        {"TEMPFLOAT1 * -2", {7, 3}, {1, -2.0}, {17}},
        {"TRUE AND NOT FALSE", {1, 1}, {0, 1}, {3 | CEquation::kNotFlag}},
        {"NOT TEMPBOOL1 AND USERBOOL3", {6, 5}, {1, 1 * 256 + 3}, {2, 3}},
        {"SQRT TEMPFLOAT1", {7}, {1}, {21}},
        {"TRUE IF NOT TEMPBOOL1", {1, 6}, {0, 1}, {6, 2}},
        {"PI * 2.5", {1, 3}, {4, 2.5}, {17}},
        {"256 / 255", {3, 2}, {256, 255}, {18}},
        {"TIMER16 > 0", {5, 2}, {83 * 256 + 16, 0}, {12}},
        {"ANA_OUT3 >= 1", {5, 2}, {102 * 256 + 3, 1}, {11}},
    };
    for (const Case& c : cases) {
        CEquation line = Parsed(c.text);
        EXPECT_EQ(line.kinds, c.kinds) << c.text;
        EXPECT_EQ(line.values, c.values) << c.text;
        EXPECT_EQ(line.operators, c.operators) << c.text;
    }
}

TEST_F(ParserFixture, DataItemOperandNeedsACatalogueItem)
{
    // The key comes from MakeKey for an item in the test catalogue; the same text against a
    // document without a catalogue gives 3, as an unknown key does.
    const std::uint32_t key = DataItemCatalogue::MakeKey(0, 1, 21, 0, 3);
    CEquation line = Parsed("@" + std::to_string(key) + " AND TRUE");
    EXPECT_EQ(line.kinds[0], CEquation::DataItem);
    EXPECT_EQ(line.values[0], double(key));
    CEquationDoc noCatalogue;
    EXPECT_EQ(EquationParser::ParseExpression(line, "@" + std::to_string(key), noCatalogue), 3);
}

TEST_F(ParserFixture, SuccessfulParseClearsSlotsItDidNotFill)
{
    // The reused line starts with three operands; after parsing TRUE only the first slot stays
    // filled, so stale operands and operators do not carry into the new expression.
    CEquation line = Parsed("1 + 2 + 3");
    EXPECT_EQ(EquationParser::ParseExpression(line, "TRUE", set), 0);
    EXPECT_EQ(line.kinds, (std::array<std::int32_t, 5>{1, 0, 0, 0, 0}));
    EXPECT_EQ(line.operators, (std::array<std::int32_t, 5>{}));
}

TEST_F(ParserFixture, ValidateLineBuildsDisplayTexts)
{
    const std::uint32_t batch = DataItemCatalogue::MakeKey(1, 4, 17, 0, 0);
    const std::uint32_t input = DataItemCatalogue::MakeKey(0, 1, 21, 0, 3);
    struct Case {
        int destination;
        int index;
        std::string expression;
        bool ok;
        std::string text;
    };
    // Comments gain the ";  " prefix unless they already start with it, and the alarm row shows no
    // "=". <NOT USED> also fails at five operands, while TEMPFLOAT accepts five and TEMPBOOL at
    // least four.
    const Case cases[] = {
        {8, 5, "TEMPBOOL1 AND USERBOOL2", true, "DIGOUT5 = TEMPBOOL1 AND USERBOOL2"},
        {T::kUserAlarm, 0, "TRUE", true, "Set User Alarm TRUE"},
        {T::kNotUsed, 0, "1 + 2", true, "<NOT USED> = 1 + 2"},
        {T::kTempFloat, 2, "@" + std::to_string(batch) + " * 2", true,
         "TEMPFLOAT2 = Arm 2 Batch Data Gross Volume * 2"},
        {T::kUserBool, 7, "@" + std::to_string(input), true, "USERBOOL7 = Digital I/O Status(3) Input State"},
        {T::kFirstTimer + 4, 5, "TRUE IF NOT TEMPBOOL1", true, "TIMER5 = TRUE IF NOT TEMPBOOL1"},
        {T::kFirstAnaOut, 1, "pi*2", true, "ANA_OUT1 = PI * 2"},
        {T::kComment, 0, "a note", true, ";  a note"},
        {T::kComment, 0, ";  kept as it is", true, ";  kept as it is"},
        {8, 5, "TRUE NOT FALSE", false, "Error 5 - SYNTAX ERROR"},
        {8, 5, "", false, "Error 1 - NO VALUE SPECIFIED"},
        // An assigned line needs the fourth operator word for its assignment.
        {8, 5, "1 + 2 + 3 + 4 + 5", false, "Error 8 - MAXIMUM ALLOWED OPERATIONS (4) EXCEEDED"},
        {T::kNotUsed, 0, "1 + 2 + 3 + 4 + 5", false, "Error 8 - MAXIMUM ALLOWED OPERATIONS (4) EXCEEDED"},
        {T::kTempFloat, 3, "1 + 2 + 3 + 4 + 5", true, "TEMPFLOAT3 = 1 + 2 + 3 + 4 + 5"},
        {T::kTempBool, 3, "1 + 2 + 3 + 4", true, "TEMPBOOL3 = 1 + 2 + 3 + 4"},
    };
    for (const Case& c : cases) {
        CEquation line;
        line.destination = c.destination;
        line.destinationIndex = std::int16_t(c.index);
        std::string expression = c.expression;
        if (c.destination != T::kComment)
            EquationParser::NormalizeExpression(expression);
        std::string text;
        // Expressions other than comments are normalised first, so "pi*2" shows as "PI * 2"; on
        // success the display text is also stored in the line.
        EXPECT_EQ(EquationParser::ValidateLine(line, expression, set, text), c.ok) << c.expression;
        EXPECT_EQ(text, c.text) << c.expression;
        if (c.ok) {
            EXPECT_EQ(line.text, c.text);
        }
    }
}

TEST_F(ParserFixture, ExpressionTextFromFields)
{
    struct Case {
        const char* typed;
        const char* text;
    };
    // The rebuilt text ends with a space whenever the expression has an operator, while a lone
    // constant like 2.5 has none; 1E6 prints as 1E+06.
    const Case cases[] = {
        {"TEMPFLOAT1 * 2", "TEMPFLOAT1 * 2 "},
        {"NOT TEMPBOOL1 AND USERBOOL3", "NOT TEMPBOOL1 AND USERBOOL3 "},
        {"TRUE IF NOT TEMPBOOL1", "TRUE IF NOT TEMPBOOL1 "},
        {"TRUE AND NOT FALSE", "TRUE AND NOT FALSE "},
        {"SQRT TEMPFLOAT1", "SQRT TEMPFLOAT1 "},
        {"2.5", "2.5"},
        {"1E6 - 0.25", "1E+06 - 0.25 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EquationText::ExpressionText(Parsed(c.typed)), c.text) << c.typed;
}

TEST(EquationTables, RegisterRowsAndKeys)
{
    // Rows run from 0 to 106. Digital Output #1 is row 4, timers #1 to #16 are rows 83 to 98, and
    // analog output #6 is row 105.
    const auto rows = T::Registers();
    ASSERT_EQ(rows.size(), 107u);
    EXPECT_EQ(rows[4].description, "Digital Output #1 (DC)");
    EXPECT_EQ(rows[7].description, "Digital Output #4 (AC)");
    EXPECT_EQ(rows[33].description, "Digital Output #30 (AC)");
    EXPECT_EQ(rows[81].name, "DIGOUT");
    EXPECT_EQ(rows[82].name, "Set User Alarm");
    EXPECT_EQ(rows[86].description, "Timer #4 (100ms)");
    EXPECT_EQ(rows[98].description, "Timer #16 (1 hr)");
    EXPECT_EQ(rows[99].name, "<COMMENT>");
    EXPECT_EQ(rows[105].description, "Analog I/O #6 Out");
    EXPECT_EQ(rows[106].description, "Not Used <invalid>");
    struct Case {
        int row, number;
        std::uint32_t key;
    };
    // Timers map by number alone, so rows 83 and 98 with number 16 give the same key; row 0 gives
    // 0.
    const Case keys[] = {
        {1, 1, 0x06200000},  {3, 100, 0x04200063}, {8, 5, 0x091F002F},   {81, 78, 0x091F0078}, {82, 0, 0x061E0000},
        {83, 1, 0x071E0000}, {83, 16, 0x071E0F00}, {98, 16, 0x071E0F00}, {100, 1, 0x04230000}, {105, 6, 0x04230005},
        {0, 1, 0},
    };
    for (const Case& c : keys)
        EXPECT_EQ(T::DestinationKey(c.row, c.number), c.key) << c.row;
    // The result text is returned without the "Error n - " prefix that ValidateLine adds; code 13
    // has no text and gives an empty string.
    EXPECT_EQ(T::ParseResultText(8), "MAXIMUM ALLOWED OPERATIONS (4) EXCEEDED");
    EXPECT_EQ(T::ParseResultText(13), "");
}

} // namespace
