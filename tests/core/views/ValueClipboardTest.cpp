/*
 * Covers ValueClipboard, which serialises the set values of a directory or a section into
 * fixed-size records and pastes them onto another instance of the same kind. Copy takes an item
 * made of a directory, an optional section and an instance, and writes one record per value that
 * is set. Apply maps each record onto the target instance and reports Applied, Refused for a
 * mismatched directory type, or Nothing for the truncated buffer tried here. CanCopy and CanPaste
 * decide which items may be copied and pasted. The last test feeds hand-built ValueRecord bytes to
 * show that instances the document lacks are dropped.
 */
#include "views/ValueClipboard.h"

#include "model/CDirectory.h"
#include "bytes/ByteWriter.h"
#include "document/ValueRecord.h"
#include "model/CParam.h"

#include "DocumentFixture.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

CDirectory* dir(CTarn3Doc& doc, const std::string& name)
{
    // Linear lookup by display name, such as "Meter 2": the first match wins, and null is returned
    // when no name matches.
    for (const auto& d : doc.Directories())
        if (d->DisplayName() == name)
            return d.get();
    return nullptr;
}

} // namespace

TEST(ValueClipboard, CopyMeter2OfArm1ToMeter2OfArm2)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    CDirectory* meter2 = dir(*doc, "Meter 2");
    // ValueIndex(0) turns instance 0 of Meter 2 into slot 1 of the shared values array, meter 2 of
    // arm 1.
    meter2->FindParam(201)->SetValue(std::size_t(meter2->ValueIndex(0)), "1500");
    meter2->FindParam(402)->SetValue(std::size_t(meter2->ValueIndex(0)), "1.0100");
    meter2->FindParam(402)->securityLevel = 3;

    const auto data = ValueClipboard::Copy(*doc, {meter2, nullptr, 0});
    // Only two codes were given values, so exactly two records are produced; every empty code of
    // Meter 2 is skipped.
    ASSERT_EQ(data.size(), 2 * ValueClipboard::kRecordSize) << "only the values that are set";
    // Byte 4 of the first record is 1, meter 2 counted from zero.
    EXPECT_EQ(data[4], 1) << "the meter number inside its arm";

    // Instance 1 of Meter 2 is meter 2 of arm 2, so the pasted values land at slot 1 + 1 * 6 = 7.
    ASSERT_EQ(ValueClipboard::Apply(*doc, {meter2, nullptr, 1}, data), ValueClipboard::Result::Applied);
    EXPECT_EQ(meter2->FindParam(201)->Value(1 + 1 * 6), "1500");
    EXPECT_EQ(meter2->FindParam(402)->Value(1 + 1 * 6), "1.0100");
    EXPECT_TRUE(doc->IsModified());
}

TEST(ValueClipboard, ValidityOfTargets)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    CDirectory* m1 = dir(*doc, "Meter 1");
    CDirectory* m2 = dir(*doc, "Meter 2");
    CDirectory* recipe = doc->FirstDirectory(CDirectory::Recipe);
    CDirectory* system = doc->FirstDirectory(CDirectory::System);
    struct Case {
        const char* what;
        ValueClipboard::Item source, target;
        bool valid;
    };
    // A section pastes only onto the same section number of another instance, and a whole
    // directory pastes only onto the same directory type; recipes are the exception, where section
    // 2 may go onto section 9.
    const Case cases[] = {
        {"same section of another meter", {m1, m1->Section(2), 0}, {m2, m2->Section(2), 1}, true},
        {"another section", {m1, m1->Section(3), 0}, {m2, m2->Section(2), 0}, false},
        {"section onto a directory", {m1, m1->Section(2), 0}, {m2, nullptr, 0}, false},
        {"directory onto directory", {m1, nullptr, 0}, {m2, nullptr, 1}, true},
        {"another directory type", {m1, nullptr, 0}, {system, nullptr, 0}, false},
        {"recipe 3 onto recipe 10", {recipe, recipe->Section(2), 0}, {recipe, recipe->Section(9), 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueClipboard::CanPaste(c.source, c.target), c.valid) << c.what;
    // Each recipe section can be copied but the whole recipe directory cannot, and an empty item
    // is refused.
    EXPECT_FALSE(ValueClipboard::CanCopy({recipe, nullptr, 0})) << "the whole recipe directory";
    EXPECT_TRUE(ValueClipboard::CanCopy({recipe, recipe->Section(0), 0}));
    EXPECT_FALSE(ValueClipboard::CanCopy({}));
}

TEST(ValueClipboard, RecipesArmsAndRefusals)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    CDirectory* recipe = doc->FirstDirectory(CDirectory::Recipe);
    recipe->FindParam(2)->SetValue(2, "Premium");
    auto data = ValueClipboard::Copy(*doc, {recipe, recipe->Section(2), 0});
    // Value 2 of recipe code 2 belongs to recipe 03; pasting onto section 9 writes value 9, which
    // is recipe 10.
    ASSERT_EQ(ValueClipboard::Apply(*doc, {recipe, recipe->Section(9), 0}, data), ValueClipboard::Result::Applied);
    EXPECT_EQ(recipe->FindParam(2)->Value(9), "Premium") << "recipe 03 onto recipe 10";

    // Arm data carries its meters and products, and lands in the target arm's.
    CDirectory* arm1 = dir(*doc, "Arm 1");
    CDirectory* arm2 = dir(*doc, "Arm 2");
    CDirectory* meter3 = dir(*doc, "Meter 3");
    CDirectory* product2 = dir(*doc, "Product 2");
    arm1->FindParam(109)->SetValue(0, "1");
    meter3->FindParam(201)->SetValue(2, "300");
    product2->FindParam(101)->SetValue(1, "Diesel");
    // Copying Arm 1 also takes the set values of its meters and products; after the paste onto arm
    // index 1 they reappear six slots further on, as slots 2 + 6 and 1 + 6.
    data = ValueClipboard::Copy(*doc, {arm1, nullptr, 0});
    ASSERT_EQ(ValueClipboard::Apply(*doc, {arm2, nullptr, 1}, data), ValueClipboard::Result::Applied);
    EXPECT_EQ(arm2->FindParam(109)->Value(1), "1");
    EXPECT_EQ(meter3->FindParam(201)->Value(2 + 6), "300");
    EXPECT_EQ(product2->FindParam(101)->Value(1 + 6), "Diesel");

    CDirectory* system = doc->FirstDirectory(CDirectory::System);
    // Arm data pasted onto System is Refused, and cutting the buffer to 53 bytes leaves Nothing to
    // apply.
    EXPECT_EQ(ValueClipboard::Apply(*doc, {system, nullptr, 0}, data), ValueClipboard::Result::Refused);
    EXPECT_EQ(ValueClipboard::Apply(*doc, {arm2, nullptr, 1}, std::span<const std::uint8_t>(data).first(53)),
              ValueClipboard::Result::Nothing);
}

TEST(ValueClipboard, InstancesTheDocumentDoesNotHaveAreSkipped)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    CDirectory* arm1 = dir(*doc, "Arm 1");
    CDirectory* meter = doc->FirstDirectory(CDirectory::Meter);
    CDirectory* recipe = doc->FirstDirectory(CDirectory::Recipe);
    // Arm data from outside (another program, a damaged clipboard) with meters 8 and
    // 2147483646 of the arm, and recipe data for recipe 51.
    ByteWriter armData;
    // Instances are read relative to the target arm: 7 and 2147483645 are past what the document
    // holds, while 1 is meter 2 of the arm.
    ValueRecord{CDirectory::Arm, 0, 109, "1", -1}.Write(armData);
    ValueRecord{CDirectory::Meter, 7, 201, "777", -1}.Write(armData);
    ValueRecord{CDirectory::Meter, 2147483645, 201, "999", -1}.Write(armData);
    ValueRecord{CDirectory::Meter, 1, 201, "200", -1}.Write(armData);
    // Only the in-range records land; the others are skipped rather than carried onto another
    // arm's slot.
    ASSERT_EQ(ValueClipboard::Apply(*doc, {arm1, nullptr, 0}, armData.data()), ValueClipboard::Result::Applied);
    EXPECT_EQ(meter->FindParam(201)->Value(1), "200") << "meter 2 of arm 1";
    EXPECT_EQ(meter->FindParam(201)->Value(7), "") << "meter 8 of arm 1 is not meter 2 of arm 2";
    // Scanning every slot shows that the huge instance ended up nowhere in the array.
    for (std::size_t i = 0; i < meter->FindParam(201)->values.size(); ++i)
        EXPECT_NE(meter->FindParam(201)->Value(i), "999") << i;

    ByteWriter recipeData;
    // Recipe 51 is past the recipes the document holds, so only the record for instance 4 is
    // written.
    ValueRecord{CDirectory::Recipe, 50, 2, "Ghost", -1}.Write(recipeData);
    ValueRecord{CDirectory::Recipe, 4, 2, "Regular", -1}.Write(recipeData);
    ASSERT_EQ(ValueClipboard::Apply(*doc, {recipe, nullptr, 0}, recipeData.data()), ValueClipboard::Result::Applied);
    EXPECT_EQ(recipe->FindParam(2)->Value(4), "Regular");
    for (std::size_t i = 0; i < recipe->FindParam(2)->values.size(); ++i)
        EXPECT_NE(recipe->FindParam(2)->Value(i), "Ghost") << i;
}
