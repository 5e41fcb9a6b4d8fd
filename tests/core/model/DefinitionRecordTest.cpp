/*
 * Checks the record format that s_TV3_static_file_rec::ReadAll reads against files written by
 * test::DefinitionFile: a 220-byte fixed record followed by one 42-byte slot per option text.
 * ReadAll returns records in file order and stops at the first incomplete record. That includes a
 * record whose option list would run past the end of the file or whose option count is huge.
 */
#include "bytes/ByteReader.h"
#include "model/s_TV3_static_file_rec.h"

#include "DefinitionFixtures.h"

#include <gtest/gtest.h>

using namespace velquist;

// Maximum 2.0 declares three option texts, so the file is 220 + 3 × 42 = 346 bytes. Byte 0 holds
// the code, and the format text starts at byte 16.
TEST(DefinitionRecord, RoundTripWithOptionsIs220BytesPlus42PerOption)
{
    CParam p = test::Definition(139, 1, "%*d", 1, 0, 0, 2.0f, "139 Status Display");
    p.flags = CParam::kHasOptions | CParam::kReadOnly;
    p.group = 4;
    p.description = "What the status line shows";
    p.options = {"Off", "Totals", "Flow"};
    const auto file = test::DefinitionFile({p});
    ASSERT_EQ(file.size(), 220u + 3 * 42u) << "maximum 2.0 means exactly three option texts";
    EXPECT_EQ(file[0], 139);
    EXPECT_EQ(file[16], '%');

    auto records = s_TV3_static_file_rec::ReadAll(file);
    ASSERT_EQ(records.size(), 1u);
    const CParam& r = *records[0];
    EXPECT_EQ(r.code, 139);
    EXPECT_EQ(r.flags, CParam::kHasOptions | CParam::kReadOnly);
    EXPECT_EQ(r.group, 4);
    EXPECT_EQ(r.format, "%*d");
    EXPECT_EQ(r.name, "139 Status Display");
    EXPECT_EQ(r.description, "What the status line shows");
    EXPECT_EQ(r.options, (std::vector<std::string>{"Off", "Totals", "Flow"}));
}

TEST(DefinitionRecord, ReadingStopsAtFirstIncompleteRecord)
{
    auto file = test::DefinitionFileOfCodes({1, 2, 3});
    // Dropping the last byte cuts the third record short, so only two come back.
    file.resize(file.size() - 1);
    EXPECT_EQ(s_TV3_static_file_rec::ReadAll(file).size(), 2u);

    // An option list that runs past the end makes its record incomplete too.
    CParam withOptions = test::Definition(4, 1, "%*d", 1, 0, 0, 5.0f);
    withOptions.flags = CParam::kHasOptions;
    withOptions.options = {"a", "b", "c", "d", "e", "f"};
    auto two = test::DefinitionFile({test::Definition(1), withOptions});
    two.resize(two.size() - 42);
    EXPECT_EQ(s_TV3_static_file_rec::ReadAll(two).size(), 1u);
}

TEST(DefinitionRecord, OptionListsAreWrittenAsHeldAndAtMost255)
{
    struct Case {
        const char* what;
        float maximum;
        std::size_t held; // option texts in memory
        std::size_t written; // option texts in the file
    };
    // The number of option texts written follows the texts held in memory, capped at 255, not the
    // maximum. So 36 texts under a maximum of 1e30 write 36, and 300 texts write 255, giving 220 +
    // 42 × 255 + 220 bytes. The trailing code 8 record checks that the reader stays aligned.
    const Case cases[] = {
        {"as declared", 2.0f, 3, 3},
        {"a hostile maximum with the texts a short reply held", 1e30f, 36, 36},
        {"more texts than a list can have", 1000.0f, 300, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CParam p = test::Definition(7, 1, "%*d", 1, 0, 0, c.maximum);
        p.flags = CParam::kHasOptions;
        for (std::size_t i = 0; i < c.held; ++i)
            p.options.push_back("Option " + std::to_string(i));
        const auto file = test::DefinitionFile({p, test::Definition(8)});
        EXPECT_EQ(file.size(), 220 + 42 * c.written + 220);
        const auto back = s_TV3_static_file_rec::ReadAll(file);
        ASSERT_EQ(back.size(), 2u) << "the record after it is read too";
        EXPECT_EQ(back[0]->options.size(), c.written);
        EXPECT_EQ(std::size_t(back[0]->OptionCount()), c.written);
        EXPECT_EQ(back[0]->options.back(), "Option " + std::to_string(c.written - 1));
    }
}

TEST(DefinitionRecord, HostileOptionCountNeverAllocatesPastTheFile)
{
    struct Case {
        float maximum;
        std::size_t records; // complete records read
    };
    const Case cases[] = {
        {1e30f, 1}, // would need far more option bytes than the file has
        {std::numeric_limits<float>::infinity(), 1},
        {std::numeric_limits<float>::quiet_NaN(), 2}, // no option count at all: an empty list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        CParam hostile = test::Definition(7, 1, "%*d", 1, 0, 0, c.maximum);
        auto file = test::DefinitionFile({test::Definition(1), hostile});
        // Offset 222 is byte 2 of the second 220-byte record. Setting kHasOptions there makes the
        // reader take an option count from a maximum that has no option texts behind it. Huge and
        // infinite maxima drop that record; NaN gives no count, so the record reads with an empty
        // list.
        file[220 + 2] = CParam::kHasOptions; // the flags of the second record
        auto records = s_TV3_static_file_rec::ReadAll(file);
        ASSERT_EQ(records.size(), c.records);
        EXPECT_EQ(records[0]->code, 1);
        if (c.records == 2) {
            EXPECT_TRUE(records[1]->options.empty());
        }
    }
}
