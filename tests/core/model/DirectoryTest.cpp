/*
 * Tests CDirectory: ShapeOf picks a chain of named sections for each kind of directory, and
 * LoadDefinitions places each record into a section by its code. FindParam and SectionForCode then
 * look records up again. Copies made with MakeCopy share the loaded records and are numbered along
 * the chain, and that number sets their display name, device code and value index.
 */
#include "model/CDirectory.h"
#include "model/CParam.h"

#include "DefinitionFixtures.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// Collects codes in the order Records() returns them, which the expectations below show is file
// order.
std::vector<int> codesOf(const CSubdirectory* s)
{
    std::vector<int> codes;
    for (const CParam* p : s->Records())
        codes.push_back(p->code);
    return codes;
}

} // namespace

TEST(Directory, PlacesCodesIntoSectionsOfAHundred)
{
    CDirectory config(CDirectory::ShapeOf(CDirectory::Config));
    // A code goes into the section of its hundreds, with a multiple of 100 staying below: 1 and
    // 100 land in section 0, 101 in section 1 and 250 in section 2.
    ASSERT_TRUE(config.LoadDefinitions(test::DefinitionFileOfCodes({1, 100, 101, 250})));
    EXPECT_EQ(codesOf(config.Section(0)), (std::vector<int>{1, 100}));
    EXPECT_EQ(codesOf(config.Section(1)), (std::vector<int>{101}));
    EXPECT_EQ(codesOf(config.Section(2)), (std::vector<int>{250}));
    EXPECT_EQ(config.Section(2)->RecordCount(), 1);
    EXPECT_EQ(config.RecordCount(), 4);

    // Every placed code is found again, the multiples of 100 included.
    for (int code : {1, 100, 101, 250}) {
        ASSERT_NE(config.FindParam(code), nullptr) << code;
        EXPECT_EQ(config.FindParam(code)->code, code);
    }
    EXPECT_EQ(config.SectionForCode(100), config.Section(0));
    EXPECT_EQ(config.FindParam(102), nullptr);
}

TEST(Directory, SectionChainAndMissingSections)
{
    CDirectory config(CDirectory::ShapeOf(CDirectory::Config));
    std::vector<std::string> names;
    for (auto* s : config.Sections())
        names.push_back(s->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"000-Load Arm Layout", "100-Pulse Inputs", "200-Pulse Outputs",
                                               "300-Digital Inputs", "500-Digital Outputs", "900-Analog I/O"}));
    // Codes of a missing section belong to the existing one below it.
    ASSERT_TRUE(config.LoadDefinitions(test::DefinitionFileOfCodes({301, 305, 501, 901})));
    EXPECT_EQ(codesOf(config.Section(3)), (std::vector<int>{301, 305}));
    EXPECT_EQ(config.SectionForCode(450), config.Section(3));
    EXPECT_EQ(config.FindParam(901)->code, 901);

    CDirectory system(CDirectory::ShapeOf(CDirectory::System));
    EXPECT_EQ(system.Sections().front()->Name(), "100-General Purpose") << "the System chain starts at section 1";
    EXPECT_EQ(system.Sections().back()->Name(), "800-Additives");
}

TEST(Directory, SystemCodesBelow100AreFoundThroughSection8)
{
    CDirectory system(CDirectory::ShapeOf(CDirectory::System));
    // The controller lists them after the higher sections.
    ASSERT_TRUE(system.LoadDefinitions(test::DefinitionFileOfCodes({101, 111, 200, 602, 701, 810, 98, 99})));
    EXPECT_EQ(codesOf(system.Section(8)), (std::vector<int>{810, 98, 99}));
    EXPECT_EQ(codesOf(system.Section(1)), (std::vector<int>{101, 111, 200}));
    EXPECT_EQ(system.SectionForCode(98), system.Section(8));
    for (int code : {98, 99, 101, 200, 602, 701, 810})
        EXPECT_NE(system.FindParam(code), nullptr) << code;
}

TEST(Directory, RecipesHavePerInstanceSectionsSharingOneChain)
{
    CDirectory recipe(CDirectory::ShapeOf(CDirectory::Recipe));
    ASSERT_TRUE(recipe.PerInstanceSections());
    // Each of the 50 recipes gets its own section over one shared chain. So three records count as
    // 150, and each record holds 50 values.
    ASSERT_TRUE(recipe.LoadDefinitions(test::DefinitionFileOfCodes({1, 2, 19})));
    ASSERT_EQ(recipe.Sections().size(), 50u);
    EXPECT_EQ(recipe.Sections()[0]->Name(), "Recipe 01");
    EXPECT_EQ(recipe.Sections()[49]->Name(), "Recipe 50");
    EXPECT_EQ(codesOf(recipe.Section(9)), (std::vector<int>{1, 2, 19}));
    EXPECT_EQ(recipe.Section(9)->RecordCount(), 3);
    EXPECT_EQ(recipe.RecordCount(), 150);
    EXPECT_EQ(recipe.FindParam(19)->values.size(), 50u);
    EXPECT_EQ(recipe.DisplayName(), "Recipe");
    // Index 2 gives the two-digit, one-based number 03.
    EXPECT_EQ(recipe.DeviceCode(2), "03");
}

TEST(Directory, CopiesShareRecordsAndNumberTheirInstances)
{
    CDirectory meter(CDirectory::ShapeOf(CDirectory::Meter));
    ASSERT_TRUE(meter.LoadDefinitions(test::DefinitionFileOfCodes({201, 402})));
    // m2 and m3 are numbered 2 and 3 along the chain, and each shared record keeps 36 values. For
    // meter 3, ValueIndex(1) is 2 + 1 × 6 = 8.
    auto m2 = meter.MakeCopy();
    auto m3 = m2->MakeCopy();
    EXPECT_TRUE(m3->IsCopy());
    EXPECT_FALSE(meter.IsCopy());
    EXPECT_EQ(m3->FindParam(201), meter.FindParam(201)) << "the same record, not a duplicate";
    EXPECT_EQ(meter.FindParam(201)->values.size(), 36u) << "6 meters x 6 arms";
    EXPECT_EQ(m3->DeviceCode(), "M3");
    EXPECT_EQ(m3->DisplayName(), "Meter 3");
    EXPECT_EQ(m3->ValueIndex(1), 2 + 1 * 6) << "meter 3 of arm 2";

    // Arm copies keep the device code AR, and their value index is the argument itself.
    CDirectory arm(CDirectory::ShapeOf(CDirectory::Arm));
    auto arm2 = arm.MakeCopy();
    EXPECT_EQ(arm2->DisplayName(), "Arm 2");
    EXPECT_EQ(arm.DisplayName(), "Arm 1") << "the arm directory always numbers itself";
    EXPECT_EQ(arm2->DeviceCode(), "AR");
    EXPECT_EQ(arm2->ValueIndex(4), 4);

    CDirectory bay(CDirectory::ShapeOf(CDirectory::BayA));
    EXPECT_EQ(bay.DisplayName(), "Bay A");
    EXPECT_EQ(bay.DeviceCode(), "BA");
    EXPECT_EQ(CDirectory::DefinitionFile("/defs", bay.Name()), std::filesystem::path("/defs/Bay A.SD3"));
}

TEST(Directory, EmptyOrMissingFileLeavesDirectoryNotLoaded)
{
    CDirectory arm(CDirectory::ShapeOf(CDirectory::Arm));
    // Empty bytes and a missing file both fail and leave IsLoaded false, so lookups return null.
    EXPECT_FALSE(arm.LoadDefinitions({}));
    EXPECT_FALSE(arm.LoadDefinitionsFile("/nonexistent/Arm.SD3"));
    EXPECT_FALSE(arm.IsLoaded());
    EXPECT_EQ(arm.FindParam(101), nullptr);
}
