/*
 * Checks that DataItemCatalogue loads a definition file built by the shared fixtures, resolves
 * keys made with MakeKey to records, finds the first record of a group and answers its static
 * group tables. Records are loaded once with LoadFromBytes, and every lookup afterwards reads that
 * loaded set. An empty load leaves every lookup returning nothing.
 */
#include "model/DataItemCatalogue.h"

#include "DefinitionFixtures.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// Builds one catalogue record: test::Definition fills the common fields with the ordinal as code,
// then group and ordinal are set directly, each narrowed to one byte.
CParam item(int group, int type, int ordinal, const char* name)
{
    CParam p = test::Definition(ordinal, type, "%*d", 1, 0, 0, 10, name);
    p.group = std::uint8_t(group);
    p.ordinal = std::uint8_t(ordinal);
    return p;
}

std::vector<std::uint8_t> sampleCatalogue()
{
    return test::DefinitionFile({
        item(30, 6, 0, "User Alarm 1"),
        item(30, 7, 0, "Timer 1"),
        item(30, 7, 1, "Timer 2"),
        item(32, 4, 0, "User Float"),
        item(32, 6, 0, "User Integer"),
        item(39, 1, 0, "Outside the table"),
        item(35, 12, 0, "Type outside the table"),
        item(35, 4, 0, "Analog Output"),
    });
}

} // namespace

TEST(DataItemCatalogue, LooksUpItemsByKey)
{
    DataItemCatalogue cat;
    ASSERT_TRUE(cat.LoadFromBytes(sampleCatalogue()));
    // Eight records go in and six stay: the group 39 record and the type 12 record fall outside
    // the table and are not counted.
    EXPECT_EQ(cat.size(), 6u) << "records that do not fit the table are skipped";

    struct Case {
        std::uint32_t key;
        const char* name; // null: no item
    };
    // The second case differs from the first Timer 1 key only in its first and last arguments yet
    // still finds Timer 1, so those two arguments do not choose the record. The null cases show
    // that an ordinal running past the run of matching group and type is refused rather than
    // resolved to whatever record lies next.
    const Case cases[] = {
        {DataItemCatalogue::MakeKey(0, 7, 30, 1, 0), "Timer 2"},
        {DataItemCatalogue::MakeKey(2, 7, 30, 0, 5), "Timer 1"},
        {DataItemCatalogue::MakeKey(0, 6, 30, 0, 0), "User Alarm 1"},
        {DataItemCatalogue::MakeKey(0, 6, 30, 1, 0), nullptr}, // steps onto a type-7 item
        {DataItemCatalogue::MakeKey(0, 7, 30, 2, 0), nullptr}, // steps onto the next group's item
        {DataItemCatalogue::MakeKey(0, 4, 35, 1, 0), nullptr}, // steps past the end
        {DataItemCatalogue::MakeKey(0, 5, 32, 0, 0), nullptr}, // empty run
        {DataItemCatalogue::MakeKey(0, 4, 35, 0, 0), "Analog Output"},
    };
    for (const Case& c : cases) {
        // The key is traced in hex so a failing case names the exact key.
        SCOPED_TRACE(testing::Message() << std::hex << c.key);
        const CParam* p = cat.FindDataItem(c.key);
        if (c.name) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->name, c.name);
        } else {
            EXPECT_EQ(p, nullptr);
        }
    }
    EXPECT_EQ(cat.FirstItemOfGroup(32)->name, "User Float");
    EXPECT_EQ(cat.FirstItemOfGroup(31), nullptr);
    // A loaded catalogue gives 3 for this key while the empty one below gives 0.
    EXPECT_EQ(cat.ArmOfKey(0x30000000), 3);
}

TEST(DataItemCatalogue, EmptyCatalogueResolvesNothing)
{
    DataItemCatalogue cat;
    EXPECT_FALSE(cat.LoadFromBytes({}));
    EXPECT_EQ(cat.FindDataItem(0), nullptr);
    EXPECT_EQ(cat.ArmOfKey(0x30000000), 0);
    EXPECT_FALSE(cat.LoadFromFile("/nonexistent/PARAM.DAT"));
}

TEST(DataItemCatalogue, GroupNamesAndArmFlags)
{
    EXPECT_EQ(DataItemCatalogue::GroupName(0), "Pulse Input Configuration");
    EXPECT_EQ(DataItemCatalogue::GroupName(38), "Bay Run Data");
    EXPECT_EQ(DataItemCatalogue::GroupName(39), "");
    EXPECT_TRUE(DataItemCatalogue::GroupIsPerArm(24));
    EXPECT_FALSE(DataItemCatalogue::GroupIsPerArm(25));
}
