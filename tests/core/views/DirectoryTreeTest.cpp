/*
 * Checks that DirectoryTree::Build turns a document's arm layout into nested directory nodes, and
 * that LayoutOf reports the counts behind it. Each test sets codes on a fixture document and
 * asserts that UpdateArmLayout succeeds before Build is called. The tree's shape is then compared
 * as a string that leaves section nodes out, so sections are checked through node fields instead.
 */
#include "views/DirectoryTree.h"

#include "model/CDirectory.h"

#include "DocumentFixture.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// "Label(child, child ...)" for directory items, sections left out.
std::string shape(const std::vector<DirectoryTree::Node>& nodes)
{
    std::string out;
    for (const auto& n : nodes) {
        // A section is skipped together with all of its children, so nothing beneath a section
        // ever reaches the string.
        if (n.section)
            continue;
        if (!out.empty())
            out += ", ";
        out += n.label;
        // Recursion gives the nesting: a node with no non-section children adds no parentheses,
        // which is why a leaf prints as its bare label, as in Meter(Product).
        const std::string inner = shape(n.children);
        if (!inner.empty())
            out += "(" + inner + ")";
    }
    return out;
}

} // namespace

TEST(DirectoryTree, TwoArmBlender)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    // Config code 1 is 2 here and 1 in the next test, matching the two arms and the one arm that
    // their trees show.
    auto set = [&doc](int code, int n) { doc->SetParamNumber(CDirectory::Config, code, 0, n); };
    set(1, 2);
    set(2, 5); // arm 1: a blender with its meter count in code 14 ...
    set(3, 3); // ... and three products
    set(14, 1); // two meters
    set(4, 0); // arm 2 straight
    ASSERT_TRUE(doc->UpdateArmLayout());
    const auto tree = DirectoryTree::Build(*doc);
    EXPECT_EQ(shape(tree), "Config, System, Arm 1(Meter 1(Product 1), Meter 2(Product 2, Product 3)), "
                           "Arm 2(Meter(Product)), Recipe");
    // Index 3 is Arm 2, after Config, System and Arm 1 at the top level; its arm field counts from
    // zero, so it is 1.
    const auto& arm2 = tree[3];
    EXPECT_EQ(arm2.arm, 1);
    EXPECT_EQ(arm2.image, CDirectory::Arm);
    EXPECT_EQ(arm2.children.front().image, CDirectory::Arm + 8) << "its first section";
    EXPECT_EQ(arm2.children.back().children.back().arm, 1) << "the product under arm 2";
}

TEST(DirectoryTree, SingleArmAndBays)
{
    test::DocumentFixture f;
    auto doc = f.NewDocument();
    doc->SetParamNumber(CDirectory::Config, 1, 0, 1);
    doc->SetParamNumber(CDirectory::Config, 2, 0, 0);
    // Setting Arm code 109 to "1" is this test's only change besides the Config codes, and the
    // tree gains Bay A.
    doc->FindParam(CDirectory::Arm, 109)->SetValue(0, "1");
    ASSERT_TRUE(doc->UpdateArmLayout());
    EXPECT_EQ(shape(DirectoryTree::Build(*doc)), "Config, System, Arm(Meter(Product)), Bay A, Recipe")
        << "one arm is named without a number; one bay in use shows Bay A only";
    // LayoutOf keeps meters and products in six per-arm slots, and only the first slot is filled
    // for the single arm.
    DirectoryTree::Layout expected;
    expected.configuredArms = 1;
    expected.baysInUse = 1;
    expected.meters = {1, 0, 0, 0, 0, 0};
    expected.products = {1, 0, 0, 0, 0, 0};
    EXPECT_EQ(DirectoryTree::LayoutOf(*doc), expected);
}
