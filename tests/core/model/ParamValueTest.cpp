/*
 * Covers how a CParam shows a stored value and which range hint and applicability text it gives.
 * It also covers how ParamValidation accepts or refuses an edit and builds its dialog title, and
 * which BitPattern kind and labels belong to a code. Most tests drive a table of cases through one
 * call, with SCOPED_TRACE naming the failing case.
 */
#include "model/BitPattern.h"
#include "model/CDirectory.h"
#include "model/ParamValidation.h"

#include "DefinitionFixtures.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(ParamValue, DisplayForms)
{
    struct Case {
        const char* what;
        CParam def;
        const char* stored;
        const char* shown;
    };
    // Worked cases: 7 at width 3 becomes 007, and only the leading number of "2 Ratio" is used. A
    // comma reads as a decimal point, so "1,5" at precision 2 becomes 1.50, and width 8 with
    // precision 3 turns "  -2.25" into -002.250. Empty stays empty, and text types come back
    // unchanged. A format that is not a single numeric conversion, or that carries an enormous
    // width or precision, falls back to a plain form.
    const Case cases[] = {
        {"integer zero-padded to width", test::Definition(1, 1, "%*.*d", 3), "7", "007"},
        {"option number with its text", test::Definition(1, 1, "%*.*d", 3), "2 Ratio", "002"},
        {"float with comma", test::Definition(1, 4, "%*.*f", 0, 2), "1,5", "1.50"},
        {"float with point and blanks", test::Definition(1, 5, "%*.*f", 8, 3), "  -2.25", "-002.250"},
        {"float without a number", test::Definition(1, 4, "%*.*f", 0, 1), "abc", "0.0"},
        {"empty integer", test::Definition(1, 1, "%*.*d", 3), "", ""},
        {"empty float", test::Definition(1, 4, "%*.*f", 0, 2), "", ""},
        {"text as stored", test::Definition(1, 0, "%s", 0), " Diesel ", " Diesel "},
        {"negative integer", test::Definition(1, 2, "%*.*d", 4), "-12", "-0012"},
        {"format with a single star", test::Definition(1, 1, "%*d", 3), "5", "005"},
        {"hostile format falls back", test::Definition(1, 1, "%s%n", 3), "42", "42"},
        {"format with two conversions falls back", test::Definition(1, 4, "%*.*f%d", 0, 1), "1.25", "1.2"},
        {"width of a billion falls back", test::Definition(1, 1, "%999999999d", 3), "42", "42"},
        {"precision of a billion falls back", test::Definition(1, 4, "%.999999999f", 0, 1), "2.5", "2.5"},
        {"written width up to 255 is followed", test::Definition(1, 1, "%5d", 0), "42", "00042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.def.DisplayText(c.stored), c.shown);
    }
}

TEST(ParamValue, RangeHints)
{
    // Text hints count characters from the maximum, and option lists ask for a choice. Integers
    // drop the precision, and an %e format prints 100000 as 1e+05.
    CParam text = test::Definition(2, 0, "%s", 0, 0, 0, 16);
    EXPECT_EQ(text.RangeHint(), "Enter up to 16 characters of text");
    CParam options = test::Definition(3, 1, "%*.*d", 1, 0, 0, 2);
    options.flags = CParam::kHasOptions;
    EXPECT_EQ(options.RangeHint(), "Select desired option from list");
    EXPECT_EQ(test::Definition(4, 1, "%*.*d", 3, 2, 0, 999).RangeHint(), "(0 - 999)") << "no decimals for integers";
    EXPECT_EQ(test::Definition(5, 4, "%*.*f", 0, 2, -1.5f, 100).RangeHint(), "(-1.50 - 100.00)");
    EXPECT_EQ(test::Definition(6, 4, "%*.*e", 0, 1, 0, 100000).RangeHint(), "(0 - 1e+05)");
}

TEST(ParamValue, ApplicabilityTexts)
{
    // Hybrid replaces Ratio, and Ratio with Sequential shows only Ratio. Otherwise the set flags
    // are joined with commas, Read Only first.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0, ""},
        {CParam::kReadOnly | CParam::kBlending, "Read Only, Blending"},
        {CParam::kUnloading, "Unloading "},
        {CParam::kHybrid | CParam::kRatio, "Hybrid"},
        {CParam::kRatio | CParam::kSequential, "Ratio"},
        {CParam::kSequential | CParam::kUnloading | CParam::kReadOnly, "Read Only, Sequential, Unloading "},
    };
    for (auto [flags, text] : cases) {
        CParam p;
        p.flags = flags;
        EXPECT_EQ(p.ApplicabilityText(), text) << flags;
    }
}

TEST(ParamValidation, TimeStrings)
{
    CParam time = test::Definition(732, 0, "%s", 0, 0, 0, 6);
    time.group = 12;
    // Lower-case suffixes are upper-cased. A and P accept hours up to 12 while M accepts up to 23,
    // and minutes stop at 59. A missing suffix, a different separator or a two-letter suffix is
    // refused.
    const std::pair<const char*, const char*> cases[] = {
        {"12:30p", "12:30P"}, {"12:30A", "12:30A"}, {"23:59m", "23:59M"}, {"00:00M", "00:00M"}, {"13:00A", nullptr},
        {"09-30M", nullptr},  {"24:00M", nullptr},  {"10:60P", nullptr},  {"10:30", nullptr},   {"1030PM", nullptr},
    };
    for (auto [input, stored] : cases) {
        SCOPED_TRACE(input);
        auto r = ParamValidation::Validate(time, input);
        EXPECT_EQ(r.ok, stored != nullptr);
        if (stored) {
            EXPECT_EQ(r.value, stored);
        } else {
            EXPECT_EQ(r.message, "Must be valid time string of form HH:MMT where T=A (AM), P (PM) or M (Military)");
        }
    }
    CParam otherText = test::Definition(732, 0, "%s", 0, 0, 0, 6);
    otherText.group = 11;
    EXPECT_TRUE(ParamValidation::Validate(otherText, "13:00A").ok) << "only group 12 code 732 is a time";
}

TEST(ParamValidation, TextLengthAndNumericLimits)
{
    // The maximum is the length limit: four characters pass and five are refused.
    CParam name = test::Definition(101, 0, "%s", 0, 0, 0, 4);
    EXPECT_TRUE(ParamValidation::Validate(name, "ABCD").ok);
    EXPECT_EQ(ParamValidation::Validate(name, "ABCDE").message, "Please enter no more than 4 characters.");

    CParam wide = test::Definition(5, 4, "%*.*f", 0, 2, -3.4e38f, 3.4e38f);
    // These cases pin which message each value near the float limits gets, while 12.5 inside the
    // bounds passes.
    const std::pair<const char*, const char*> cases[] = {
        {"1e+39", "Value out of range"},
        {"-1e+38", "Value out of range"},
        {"-9.9e+37", nullptr}, // the bounds are not symmetric
        {"9.9e+38", "Please enter a number between -3.4e+38 and 3.4e+38."},
        {"12.5", nullptr},
    };
    for (auto [input, message] : cases) {
        SCOPED_TRACE(input);
        auto r = ParamValidation::Validate(wide, input);
        EXPECT_EQ(r.ok, message == nullptr);
        if (message) {
            EXPECT_EQ(r.message, message);
        }
    }
    CParam small = test::Definition(6, 1, "%*.*d", 3, 0, 1, 99);
    // Above the maximum, the message names both bounds.
    EXPECT_EQ(ParamValidation::Validate(small, "100").message, "Please enter a number between 1 and 99.");
    EXPECT_TRUE(ParamValidation::Validate(small, "99").ok);
}

TEST(ParamValidation, NumericEditsRefuseWhatIsNoNumber)
{
    // 0 lies in both ranges: a text converted to 0 by mistake would pass the range check.
    const CParam integer = test::Definition(6, 1, "%*.*d", 3, 0, 0, 99);
    const CParam decimal = test::Definition(7, 4, "%*.*f", 0, 2, -10, 10);
    const std::string integerRange = "Please enter a number between 0 and 99.";
    const std::string decimalRange = "Please enter a number between -10 and 10.";
    struct Case {
        const CParam* param;
        const char* text;
        bool ok;
    };
    // Refused: hex, trailing letters, doubled or detached signs, incomplete exponents, inf, nan, a
    // lone point, a second point, a comma in an integer and a second comma in a decimal. Accepted:
    // surrounding blanks, a plus sign, an exponent, a point at either end and one comma in a
    // decimal. Accepted values are stored exactly as typed.
    const Case cases[] = {
        {&integer, "abc", false}, {&integer, "0x10", false},  {&integer, "12abc", false},
        {&integer, "--5", false}, {&integer, "1e", false},    {&integer, ".", false},
        {&integer, "inf", false}, {&integer, "nan", false},   {&integer, "1,5", false},
        {&decimal, "1e", false},  {&decimal, "1e+", false},   {&integer, "12.5.1", false},
        {&decimal, "abc", false}, {&decimal, "1,5,5", false}, {&decimal, "- 1", false},
        {&integer, " 42 ", true}, {&integer, "+7", true},     {&integer, "1e1", true},
        {&decimal, "-2.5", true}, {&decimal, ".5", true},     {&decimal, "3.", true},
        {&decimal, "1,5", true},  {&integer, "", true},       {&decimal, "  ", true}, // empty: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = ParamValidation::Validate(*c.param, c.text);
        EXPECT_EQ(r.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.message, c.param == &integer ? integerRange : decimalRange);
        } else {
            EXPECT_EQ(r.value, c.text);
        }
    }
    // The comma is the point of a decimal value: "10,5" is above 10 as its display form is.
    EXPECT_EQ(ParamValidation::Validate(decimal, "10,5").message, decimalRange);
    // An empty field outside a range without 0 is refused as 0 is.
    EXPECT_FALSE(ParamValidation::Validate(test::Definition(8, 1, "%*.*d", 3, 0, 1, 99), "").ok);
}

TEST(ParamValidation, DialogTitleAndHelpContext)
{
    // In both titles the leading number of the name is dropped after the separator. With the
    // fourth argument false the code appears as 007; with it true it stays 19.
    EXPECT_EQ(ParamValidation::DialogTitle("Meter 2", 7, "007 K-Factor", false), "Meter 2 007 - K-Factor");
    EXPECT_EQ(ParamValidation::DialogTitle("Recipe", 19, "19 Products", true), "Recipe 19 - Products");
    EXPECT_EQ(ParamValidation::HelpContext(CDirectory::Meter, 7), 13007);
}

TEST(BitPattern, VariantsAndBits)
{
    struct Case {
        int dir, code;
        BitPattern::Kind kind;
    };
    // The kind depends on directory and code together. In System, 602 and 685 are alarms, 812 and
    // 881 meters and 98 additives, while 686, 813 and the same 602 in Config have none. In Recipe,
    // 19 is a product and 20 is not.
    const Case cases[] = {
        {CDirectory::System, 602, BitPattern::Kind::Alarm},   {CDirectory::System, 685, BitPattern::Kind::Alarm},
        {CDirectory::System, 686, BitPattern::Kind::None},    {CDirectory::System, 812, BitPattern::Kind::Meter},
        {CDirectory::System, 813, BitPattern::Kind::None},    {CDirectory::System, 881, BitPattern::Kind::Meter},
        {CDirectory::System, 98, BitPattern::Kind::Additive}, {CDirectory::Recipe, 19, BitPattern::Kind::Product},
        {CDirectory::Recipe, 20, BitPattern::Kind::None},     {CDirectory::Config, 602, BitPattern::Kind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitPattern::KindFor(c.dir, c.code), c.kind) << c.dir << "/" << c.code;

    // Bits come from the decimal value: 5 is 0b101, setting bits 0 and 2, and converting those
    // bits back gives 5.
    EXPECT_EQ(BitPattern::ValueToBits("5"), 0b101u) << "first and third boxes";
    EXPECT_EQ(BitPattern::BitsToValue(0b101), "5");
    auto additives = BitPattern::Labels(BitPattern::Kind::Additive);
    ASSERT_EQ(additives.size(), 24u);
    EXPECT_EQ(additives[1], "Additve 2");
    EXPECT_EQ(additives[2], "Additive 3");
    EXPECT_EQ(additives[17], "Additve 18");
    EXPECT_EQ(BitPattern::Labels(BitPattern::Kind::Meter).back(), "Downstream");
}
