/*
 * Tests that two configuration documents are compared code by code and that one document is
 * written as CSV. The fixture builds two documents filled identically from `fill`, each test
 * changes one of them, and `differences` renders only the rows that differ, in listing order.
 * Values and security levels are compared in their displayed form, and a code that only one side
 * holds is shown as "(missing)". The helpers find a directory by its display name and write a
 * value at the index that ValueIndex gives for an arm.
 */
#include "views/ConfigComparison.h"
#include "views/ConfigurationCsv.h"

#include "model/CDirectory.h"
#include "model/CParam.h"

#include "DocumentFixture.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// Linear search by display name; returns nullptr if no directory matches, which `set` asserts
// against.
CDirectory* dir(CTarn3Doc& doc, const std::string& name)
{
    for (const auto& d : doc.Directories())
        if (d->DisplayName() == name)
            return d.get();
    return nullptr;
}

// Sets a value of a directory for an arm (0-based).
void set(CTarn3Doc& doc, const std::string& directory, int code, const std::string& value, int arm = 0)
{
    // A failed ASSERT here returns only from this helper, so the calling test keeps running after
    // reporting the failure.
    CDirectory* d = dir(doc, directory);
    ASSERT_NE(d, nullptr) << directory;
    ASSERT_NE(d->FindParam(code), nullptr) << directory << " " << code;
    // For meter and arm directories, the arm argument chooses which arm's value is written: arm 1
    // writes arm 2's meter.
    d->FindParam(code)->SetValue(std::size_t(d->ValueIndex(arm)), value);
}

// A small configuration: two arms, arm 2 with two meters; a level on System 111.
void fill(CTarn3Doc& doc)
{
    set(doc, "Config", 1, "2");
    set(doc, "System", 101, "TERMINAL");
    set(doc, "System", 111, "1");
    // A stored level is displayed one higher: 1 is shown as "level 2", 4 as "5" in the CSV, and -1
    // as N/A.
    doc.FindParam(CDirectory::System, 111)->securityLevel = 1;
    set(doc, "Arm 1", 101, "10");
    set(doc, "Arm 2", 101, "20", 1); // an arm directory's value index is its arm
    set(doc, "Meter 1", 402, "1.01", 0);
    set(doc, "Meter 1", 402, "1.02", 1);
    set(doc, "Meter 2", 402, "1.03", 1);
    set(doc, "Meter 2", 201, "1500", 1);
    set(doc, "Recipe", 2, "PREMIUM");
}

class ConfigComparisonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = f.NewDocument();
        b = f.NewDocument();
        fill(*a);
        fill(*b);
    }
    // Builds a new comparison on each call, so changes a test makes to `b` after SetUp are
    // included.
    std::vector<std::string> differences() const
    {
        std::vector<std::string> lines;
        const auto comparison = ConfigComparison::Compare(*a, *b);
        for (const auto& row : comparison.Rows())
            if (row.Differs())
                lines.push_back(ConfigComparison::Line(row));
        return lines;
    }

    test::DocumentFixture f;
    std::unique_ptr<CTarn3Doc> a, b;
};

} // namespace

TEST_F(ConfigComparisonTest, EqualDocumentsCountEveryHeldCodeAsEqual)
{
    const auto c = ConfigComparison::Compare(*a, *b);
    EXPECT_TRUE(c.Equal());
    // The ten held codes are Config 1, System 101 and 111, one 101 for each arm, Meter 402 three
    // times, Meter 201 and Recipe 2.
    EXPECT_EQ(c.Totals().compared, 10) << "codes neither holds are left out";
    EXPECT_EQ(c.Totals().equal, 10);
    EXPECT_EQ(c.ToText(false), "");
    EXPECT_EQ(c.SummaryText("A.T3X", "B.T3X"),
              "10 codes compared: 10 equal, 0 different, 0 only in A.T3X, 0 only in B.T3X");
    // Listing order: directory chain, arm by arm for meters, a blank line between groups.
    EXPECT_EQ(c.ToText(true), "Config 000-Load Arm Layout 001 Code 1: 2\n"
                              "\n"
                              "System 100-General Purpose 101 Code 101: TERMINAL\n"
                              "System 100-General Purpose 111 Code 111: 001\n"
                              "\n"
                              "Arm 1 100-General Purpose 101 Code 101: 010\n"
                              "\n"
                              "Arm 2 100-General Purpose 101 Code 101: 020\n"
                              "\n"
                              "Arm 1 Meter 1 400-Temperature/Density 402 Code 402: 1.0100\n"
                              "\n"
                              "Arm 2 Meter 1 400-Temperature/Density 402 Code 402: 1.0200\n"
                              "\n"
                              "Arm 2 Meter 2 200-Flow Control 201 Code 201: 1500\n"
                              "\n"
                              "Arm 2 Meter 2 400-Temperature/Density 402 Code 402: 1.0300\n"
                              "\n"
                              "Recipe 01 002 Code 2: PREMIUM\n");
}

TEST_F(ConfigComparisonTest, ChangedValueIsTheOnlyDifference)
{
    set(*b, "Meter 1", 402, "1.025", 1);
    EXPECT_EQ(differences(),
              std::vector<std::string>{"Arm 2 Meter 1 400-Temperature/Density 402 Code 402: 1.0200 -> 1.0250"});
    const auto c = ConfigComparison::Compare(*a, *b);
    EXPECT_FALSE(c.Equal());
    EXPECT_EQ(c.Totals().different, 1);
    // One changed meter value turns one of the ten equal codes into a difference, leaving nine
    // equal.
    EXPECT_EQ(c.Totals().equal, 9);
}

TEST_F(ConfigComparisonTest, NumbersCompareAsTheyAreShown)
{
    set(*b, "Meter 1", 402, "1.0100", 0); // "1.01" in the first: the same when formatted
    EXPECT_TRUE(differences().empty());
}

TEST_F(ConfigComparisonTest, ChangedLevelIsNamedOnceForTheCode)
{
    // The level belongs to the code, yet it is reported only once, on the first row that holds it
    // (arm 1's meter 1), not on all three.
    b->FindParam(CDirectory::Meter, 402)->securityLevel = 2; // held by three meters of two arms
    b->FindParam(CDirectory::System, 111)->securityLevel = -1;
    EXPECT_EQ(differences(),
              (std::vector<std::string>{"System 100-General Purpose 111 Code 111: level 2 -> N/A",
                                        "Arm 1 Meter 1 400-Temperature/Density 402 Code 402: level N/A -> 3"}));
    set(*b, "Meter 1", 402, "1.09", 0);
    // When the value also differs, the level change is added to the same line after a comma.
    EXPECT_EQ(differences().back(),
              "Arm 1 Meter 1 400-Temperature/Density 402 Code 402: 1.0100 -> 1.0900, level N/A -> 3");
}

TEST_F(ConfigComparisonTest, CodesHeldByOneSideOnly)
{
    set(*a, "Recipe", 1, "5");
    set(*b, "System", 156, "7");
    set(*b, "Bay A", 101, "1");
    EXPECT_EQ(differences(), (std::vector<std::string>{"System 100-General Purpose 156 Code 156: (missing) -> 007",
                                                       "Bay A 100-General Purpose 101 Code 101: (missing) -> 001",
                                                       "Recipe 01 001 Code 1: 005 -> (missing)"}));
    const auto c = ConfigComparison::Compare(*a, *b);
    EXPECT_EQ(c.Totals().onlyFirst, 1);
    EXPECT_EQ(c.Totals().onlySecond, 2);
    // Thirteen codes: the original ten plus one held only by `a` and two held only by `b`.
    EXPECT_EQ(c.Totals().compared, 13);
}

TEST_F(ConfigComparisonTest, ArmWithFewerMetersListsTheOthersMeterAsOnlyThere)
{
    // The second controller's arm 2 has one meter: its meter 2 holds nothing.
    set(*b, "Meter 2", 402, "", 1);
    set(*b, "Meter 2", 201, "", 1);
    // And arm 1 got a second meter there.
    set(*b, "Meter 2", 402, "1.04", 0);
    EXPECT_EQ(differences(),
              (std::vector<std::string>{"Arm 1 Meter 2 400-Temperature/Density 402 Code 402: (missing) -> 1.0400",
                                        "Arm 2 Meter 2 200-Flow Control 201 Code 201: 1500 -> (missing)",
                                        "Arm 2 Meter 2 400-Temperature/Density 402 Code 402: 1.0300 -> (missing)"}));
}

TEST(ConfigurationCsv, OneRowPerHeldCodeWithCellsQuotedWhereNeeded)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    set(*doc, "System", 101, "A,\"B\"");
    doc->FindParam(CDirectory::System, 101)->securityLevel = 4;
    set(*doc, "Meter 2", 201, "1500", 1);
    set(*doc, "Product 1", 101, " GAS");
    set(*doc, "Recipe", 2, "R\xC9"); // code page 1252: E with acute
    set(*doc, "Recipe", 19, "1");
    // The CSV has one CRLF row per held code. Cells that contain a comma or quote, or start with a
    // space, are quoted, with inner quotes doubled. Levels are shown one higher, and the code-page
    // byte is written as UTF-8.
    EXPECT_EQ(ConfigurationCsv::Of(*doc), "Directory,Arm,Meter,Product,Code,Name,Value,Level\r\n"
                                          "System,,,,101,101 Code 101,\"A,\"\"B\"\"\",5\r\n"
                                          "Meter,2,2,,201,201 Code 201,1500,\r\n"
                                          "Product,1,,1,101,101 Code 101,\" GAS\",\r\n"
                                          "Recipe 01,,,,2,002 Code 2,R\xC3\x89,\r\n"
                                          "Recipe 01,,,,19,019 Code 19,001,\r\n");
}
