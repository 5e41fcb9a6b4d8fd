/*
 * Checks DefinitionBuilder on both sides. ParseDefinition turns one controller reply body into a
 * parameter definition, taking flags from brace suffixes on the name and an option list from after
 * the description. BuildDirectory and BuildCatalogue query a controller code by code over binary
 * messages and write a file. definitionData builds reply bodies in that layout, and
 * BuilderFixture's fake controller knows only codes 1 and 2 and can drop replies. The build tests
 * check that a failed, cancelled or refused build leaves no file and lets go of COM1, and that a
 * lost reply is asked for again when the UI answers Retry.
 */
#include "transfer/DefinitionBuilder.h"

#include "bytes/ByteWriter.h"
#include "comm/PortRegistry.h"
#include "model/CParam.h"
#include "model/s_TV3_static_file_rec.h"
#include "platform/FileIo.h"

#include "FakeController.h"
#include "MemoryStream.h"
#include "ScriptedUi.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// Lays out a reply body as 16 bytes of fixed fields, with minimum and maximum as big-endian
// floats, then format, name, description and each tail string. Every text ends in 0.
std::vector<std::uint8_t> definitionData(const std::string& name, float maximum, std::vector<std::string> tail)
{
    ByteWriter w;
    w.u8(1); // type
    w.u8(12); // group
    w.u8(3); // ordinal
    w.u16be(0);
    w.u8(10); // elements
    w.f32be(0.5f);
    w.f32be(maximum);
    w.u8(3); // width
    w.u8(1); // precision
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
    // Brace suffixes set flags and are cut from the name; an unknown suffix like {X sets nothing.
    // An option list has maximum + 1 entries: 2 gives three, and 3 gives four with the missing
    // ones left empty.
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
    // The fixed fields take 1 + 1 + 1 + 2 + 1 + 4 + 4 + 1 + 1 = 16 bytes, so 15 cannot hold them
    // and no definition comes back.
    EXPECT_FALSE(DefinitionBuilder::ParseDefinition(std::vector<std::uint8_t>(15, 0), 1)) << "fixed fields cut short";
}

TEST(DefinitionBuilder, WithoutAControllerNoFileIsLeft)
{
    test::TempDir dir;
    test::ScriptedUi ui;
    auto line = std::make_shared<test::MemoryLine>();
    // Every attempt to open the line fails, so neither build gets a controller.
    line->openFails = true;
    PortRegistry ports(ui, ProfileFile(dir / "VQ3X.INI"),
                       [line](int) { return std::make_unique<test::MemoryStream>(line); });
    DefinitionBuilder builder(ports, ui);
    EXPECT_FALSE(builder.BuildDirectory(0, dir / "Config.SD3"));
    EXPECT_FALSE(builder.BuildCatalogue(dir / "PARAM.DAT"));
    // Only the first message is checked; the second build may add its own.
    EXPECT_EQ(ui.messages.front(), "Unable to open Com1 - Not found or in use");
    EXPECT_FALSE(std::filesystem::exists(dir / "Config.SD3"));
    EXPECT_FALSE(std::filesystem::exists(dir / "PARAM.DAT"));

    // A controller that stops answering half-way leaves no file either.
    line->openFails = false;
    ui.messages.clear();
    EXPECT_FALSE(builder.BuildDirectory(1, dir / "System.SD3"));
    EXPECT_FALSE(std::filesystem::exists(dir / "System.SD3"));
    EXPECT_EQ(ports.UserCount(1), 0) << "the build lets go of COM1";
}

namespace {

// A controller with definitions of Config codes 1 and 2 only, over binary messages.
struct BuilderFixture {
    test::TempDir dir;
    test::ScriptedUi ui;
    std::shared_ptr<test::FakeController> controller = std::make_shared<test::FakeController>();
    PortRegistry ports{ui, ProfileFile(dir / "VQ3X.INI"),
                       [this](int) { return std::make_unique<test::FakeControllerStream>(controller); }};
    int lost = 0; // replies to code 2 not sent

    BuilderFixture()
    {
        controller->binaryAnswer =
            [this](int, const std::vector<std::uint8_t>& req) -> std::optional<std::vector<std::uint8_t>> {
            std::vector<std::uint8_t> reply(req.begin(), req.begin() + 5);
            // The code is bytes 11 and 12, big-endian; shorter requests get -1 and count as
            // unknown.
            const int code = req.size() >= 13 ? req[11] * 256 + req[12] : -1;
            const bool known = req[4] == 0x15 && req[10] == 0 && (code == 1 || code == 2);
            // While lost is positive, a code-2 request is dropped and lost counts down, so lost =
            // 1 loses exactly one reply.
            if (code == 2 && lost > 0 && lost--)
                return std::nullopt;
            // Unknown codes answer with status 0x80 0x01 and no data; known ones answer with 0 0
            // and a definition.
            reply.push_back(known ? 0x00 : 0x80);
            reply.push_back(known ? 0x00 : 0x01);
            if (known) {
                const auto data = definitionData("Code " + std::to_string(code), 9, {});
                reply.insert(reply.end(), data.begin(), data.end());
            }
            return reply;
        };
    }
};

} // namespace

TEST(DefinitionBuilder, BuildsADirectoryAndRetriesALostReply)
{
    BuilderFixture f;
    f.lost = 1;
    // The UI answers the timeout message with Retry, so code 2 is asked again.
    f.ui.answers = {MsgResult::Retry};
    test::RecordingProgress progress;
    ASSERT_TRUE(DefinitionBuilder(f.ports, f.ui).BuildDirectory(0, f.dir / "Config.SD3", &progress));
    EXPECT_EQ(f.ui.messages, (std::vector<std::string>{"Error on COM1: - Timeout waiting for response"}));
    // Directory 0 asks 1000 codes, plus the retried code 2: 1001 requests.
    EXPECT_EQ(f.controller->binaryRequests.size(), 10u * 100 + 1) << "every code once, code 2 twice";
    const auto data = FileIo::ReadAll(f.dir / "Config.SD3");
    ASSERT_TRUE(data);
    // Only codes 1 and 2 are known, so the file holds two records.
    EXPECT_EQ(s_TV3_static_file_rec::ReadAll(*data).size(), 2u);

    // Cancel (or Abort, or Ignore) gives up, and no file is left.
    f.lost = 1;
    // Cancel at the same prompt gives up the whole build.
    f.ui.answers = {MsgResult::Cancel};
    EXPECT_FALSE(DefinitionBuilder(f.ports, f.ui).BuildDirectory(0, f.dir / "Other.SD3", &progress));
    EXPECT_FALSE(std::filesystem::exists(f.dir / "Other.SD3"));
    EXPECT_EQ(f.ports.UserCount(1), 0);
}

TEST(DefinitionBuilder, ALineUnfitForBinaryMessagesIsRefusedAndLetGo)
{
    BuilderFixture f;
    // Seven data bits with even parity cannot carry binary messages.
    const Dcb sevenBits{38400, 7, Dcb::EvenParity, Dcb::OneStopBit};
    ASSERT_EQ(f.ports.OpenPort(1, true, &sevenBits), 1);
    EXPECT_FALSE(DefinitionBuilder(f.ports, f.ui).BuildDirectory(0, f.dir / "Config.SD3"));
    EXPECT_EQ(f.ui.messages.back(), "An 8-Bit Data Protocol Required for this function");
    EXPECT_EQ(f.ports.GetPort(1), nullptr) << "nobody else used the port: it is closed again";

    // A port in the Terminal protocol that a document holds stays as it is.
    ASSERT_EQ(f.ports.OpenPort(1, false, nullptr), 1);
    // A second reference stands for a document holding the port, so the refusal must leave it
    // open.
    f.ports.AddPortRef(1);
    EXPECT_FALSE(DefinitionBuilder(f.ports, f.ui).BuildCatalogue(f.dir / "PARAM.DAT"));
    EXPECT_EQ(f.ui.messages.back(), "Minicomputer Mode Required for this function");
    EXPECT_NE(f.ports.GetPort(1), nullptr);
    // Both refusals come before any binary request is sent.
    EXPECT_TRUE(f.controller->binaryRequests.empty());
}
