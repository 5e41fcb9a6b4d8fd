/*
 * Exercises DefinitionBuilder in two ways: ParseDefinition turns the bytes of one definition reply
 * into a CParam, and BuildDirectory and BuildCatalogue reach the controller through a
 * PortRegistry. The two build calls must leave no file behind when the port cannot be opened or
 * the line gives no replies. definitionData writes the reply layout the parser is fed.
 */
#include "model/DefinitionBuilder.h"

#include "bytes/ByteWriter.h"
#include "comm/PortRegistry.h"
#include "model/CParam.h"

#include "MemoryStream.h"
#include "ScriptedUi.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// Reply layout: type, group and ordinal bytes, a big-endian 16-bit zero, an element count,
// big-endian minimum and maximum floats, then width and precision, for 16 fixed bytes.
// NUL-terminated format, name, description and any tail strings follow.
std::vector<std::uint8_t> definitionData(const std::string& name, float maximum, std::vector<std::string> tail)
{
    ByteWriter w;
    w.u8(1);   // type
    w.u8(12);  // group
    w.u8(3);   // ordinal
    w.u16be(0);
    w.u8(10);  // elements
    w.f32be(0.5f);
    w.f32be(maximum);
    w.u8(3);   // width
    w.u8(1);   // precision
    w.chars("%*.*d");
    w.u8(0);
    w.chars(name);
    w.u8(0);
    w.chars("Help text");
    w.u8(0);
    for (const std::string& t : tail) {
        w.chars(t);
        w.u8(0);
    }
    return w.take();
}

} // namespace

TEST(DefinitionBuilder, ParsesADefinitionReply)
{
    // The code comes from the second argument, not from the bytes; the two suffixes in the name
    // become flag bits and are cut from the name.
    auto p = DefinitionBuilder::ParseDefinition(definitionData("201 Flow Rate{R{S", 999, {}), 201);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->code, 201);
    EXPECT_EQ(p->type, 1);
    EXPECT_EQ(p->group, 12);
    EXPECT_EQ(p->ordinal, 3);
    EXPECT_EQ(p->elements, 10);
    EXPECT_EQ(p->minimum, 0.5f);
    EXPECT_EQ(p->maximum, 999.0f);
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->precision, 1);
    EXPECT_EQ(p->format, "%*.*d");
    EXPECT_EQ(p->name, "201 Flow Rate") << "suffixes are cut off";
    EXPECT_EQ(p->flags, 0x30) << "ratio and sequential";
    EXPECT_EQ(p->description, "Help text");
    EXPECT_TRUE(p->options.empty());
}

TEST(DefinitionBuilder, SuffixFlagsAndOptionLists)
{
    struct Case {
        const char* name;
        float maximum;
        std::vector<std::string> tail;
        std::uint16_t flags;
        std::vector<std::string> options;
    };
    // An option list holds maximum + 1 texts: maximum 3 with two tail texts still gives four
    // options, the last two empty. A lone one-character tail counts as no list, and an unknown
    // suffix sets no flag.
    const Case cases[] = {
        {"101 Name{O", 9, {}, CParam::kReadOnly, {}},
        {"102 Mode{B{U", 9, {}, CParam::kBlending | CParam::kUnloading, {}},
        {"103 Other{X", 9, {}, 0, {}},
        {"104 Type", 2, {"Straight", "Ratio", "Side"}, CParam::kHasOptions, {"Straight", "Ratio", "Side"}},
        {"105 Type", 3, {"A", "B"}, CParam::kHasOptions, {"A", "B", "", ""}}, // missing options are left empty
        {"106 Short", 5, {"x"}, 0, {}}, // two bytes after the description: no option list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = DefinitionBuilder::ParseDefinition(definitionData(c.name, c.maximum, c.tail), 1);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->flags, c.flags);
        EXPECT_EQ(p->options, c.options);
        EXPECT_EQ(p->name.find('{'), std::string::npos);
    }
    // Fifteen bytes is one short of the 16 fixed bytes, so parsing fails.
    EXPECT_FALSE(DefinitionBuilder::ParseDefinition(std::vector<std::uint8_t>(15, 0), 1)) << "fixed fields cut short";
}

TEST(DefinitionBuilder, WithoutAControllerNoFileIsLeft)
{
    test::TempDir dir;
    test::ScriptedUi ui;
    auto line = std::make_shared<test::MemoryLine>();
    line->openFails = true;
    // Every stream the factory opens shares the one MemoryLine, so changing openFails on it
    // changes what later opens do.
    PortRegistry ports(ui, ProfileFile(dir / "VQ3X.INI"), [line](int) { return std::make_unique<test::MemoryStream>(line); });
    DefinitionBuilder builder(ports, ui);
    EXPECT_FALSE(builder.BuildDirectory(0, dir / "Config.SD3"));
    EXPECT_FALSE(builder.BuildCatalogue(dir / "PARAM.DAT"));
    EXPECT_EQ(ui.messages.front(), "Unable to open Com1 - Not found or in use");
    EXPECT_FALSE(std::filesystem::exists(dir / "Config.SD3"));
    EXPECT_FALSE(std::filesystem::exists(dir / "PARAM.DAT"));

    // A controller that stops answering half-way leaves no file either.
    line->openFails = false;
    ui.messages.clear();
    EXPECT_FALSE(builder.BuildDirectory(1, dir / "System.SD3"));
    EXPECT_FALSE(std::filesystem::exists(dir / "System.SD3"));
    // After the failed build, no user holds COM1 any more.
    EXPECT_EQ(ports.UserCount(1), 0) << "the build lets go of COM1";
}
