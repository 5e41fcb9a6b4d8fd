/*
 * Tests how ParameterListing turns a document into pages of text lines, where each line carries
 * its text and the row it prints on. Each test builds a fresh document from DocumentFixture, sets
 * a few values or security levels, and runs PrintDirectory, PrintAll or PrintSection with a set of
 * Options. The pages are then flattened and compared line by line. ToText joins the pages under a
 * title line, with form feeds between them.
 */
#include "transfer/ParameterListing.h"

#include "model/CDirectory.h"
#include "model/CParam.h"

#include "DocumentFixture.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// Flattens the pages in order and drops the row numbers, so the checks compare content only,
// whatever the page breaks.
std::vector<std::string> texts(const std::vector<ParameterListing::Page>& pages)
{
    std::vector<std::string> out;
    for (const auto& page : pages)
        for (const auto& line : page)
            out.push_back(line.text);
    return out;
}

} // namespace

TEST(ParameterListing, DirectoryWithLevelsAndFilters)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    doc->SetParamText(CDirectory::System, 101, 0, "North");
    doc->FindParam(CDirectory::System, 101)->securityLevel = 2;
    doc->SetParamText(CDirectory::System, 602, 0, "5");
    const CDirectory* system = doc->FirstDirectory(CDirectory::System);

    ParameterListing::Options o;
    o.showLevels = true;
    // With showLevels the last column holds the level, printed one above the stored value:
    // securityLevel 2 on code 101 prints as 3. Code 111, left unset here, prints N/A.
    auto lines = texts(ParameterListing::PrintDirectory(*doc, *system, 0, o));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "***** System Directory *****");
    EXPECT_EQ(lines[1], "System 100-General Purpose Directory");
    EXPECT_EQ(lines[2], "101 Code 101                             North                               3");
    EXPECT_EQ(lines[3], "111 Code 111                                                                 N/A");

    // The headings stay, but only the 101 line survives: its stored level is 2, while code 111 and
    // code 602 drop out.
    o.suppressBelowLevel = 2; // "Level 3 and above"
    lines = texts(ParameterListing::PrintDirectory(*doc, *system, 0, o));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "***** System Directory *****", "System 100-General Purpose Directory",
                         "101 Code 101                             North                               3"}));
}

TEST(ParameterListing, ArmsRecipesAndPages)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    doc->SetParamText(CDirectory::Recipe, 1, 4, "1"); // recipe 5 is used by arm 1
    ParameterListing::Options o;
    o.suppressUnusedRecipes = true;
    const auto pages = ParameterListing::PrintAll(*doc, o);
    const auto lines = texts(pages);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "***** Arm 2 Meter 3 Directory *****"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Recipe 05"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Recipe 04"), lines.end()) << "unused recipes are left out";
    // The whole listing ends on the last recipe's code 019 line.
    EXPECT_EQ(lines.back().substr(0, 10), "019 Code 1");

    ASSERT_GT(pages.size(), 1u);
    for (const auto& page : pages) {
        // Rows are counted per page; the first printed row of every page is row 3.
        EXPECT_GE(page.front().row, 3);
        EXPECT_LE(page.back().row, 56) << "a page never runs beyond its 55th line";
    }
    const std::string text = ParameterListing::ToText(pages, "SITE.T3X - North rack");
    EXPECT_EQ(text.substr(0, 22), "SITE.T3X - North rack\n");
    // A title line comes first, and each page boundary adds one form feed, so N pages give N-1 of
    // them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), std::ptrdiff_t(pages.size() - 1));
}

TEST(ParameterListing, OneSectionForAnArm)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    doc->FindParam(CDirectory::Meter, 201)->SetValue(8, "4"); // meter 3 of arm 2
    // The index is confirmed by the DisplayName assertion on the next line.
    const CDirectory* meter3 = doc->Directories()[std::size_t(2 + 6 + 2)].get();
    ASSERT_EQ(meter3->DisplayName(), "Meter 3");
    ParameterListing::Options o;
    // Instance 1 is arm 2, whose value sits at index 2 + 1*6 = 8. The stored "4" prints
    // zero-padded as "004", with the heading on row 3 and the code on row 5.
    const auto pages = ParameterListing::PrintSection(*doc, *meter3, *meter3->Section(2), 1, o);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(texts(pages),
              (std::vector<std::string>{"Arm 2 Meter 3 200-Flow Control Directory",
                                        "201 Code 201                             004                             "}));
    EXPECT_EQ(pages[0][0].row, 3);
    EXPECT_EQ(pages[0][1].row, 5);

    // Level 3 filters out the only code, and its heading goes with it.
    o.suppressBelowLevel = 3;
    EXPECT_TRUE(texts(ParameterListing::PrintSection(*doc, *meter3, *meter3->Section(2), 1, o)).empty())
        << "a section with nothing to print prints nothing";
}
