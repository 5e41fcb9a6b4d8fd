/*
 * Checks the definition replies for "SV " 04 14 data item requests and "SV " 04 15 directory code
 * requests. The helpers build each request field by field and frame it as Minicomputer binary for
 * address 1. A Line answers it, and the reply is unframed and unescaped. The payload is then
 * compared byte for byte with a hand-written reply or with the ItemCatalogue and Directories
 * tables. Missing or short requests must come back as seven bytes: the request's first five bytes
 * and a 16-bit status. The last test walks every request the program may send and expects each
 * table entry exactly once, in table order.
 */
#include "BinaryEscape.h"
#include "Controller.h"
#include "Directories.h"
#include "FrameBuilder.h"
#include "FrameParser.h"
#include "ItemCatalogue.h"
#include "Line.h"

#include "bytes/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velquist::sim;
using velquist::ByteWriter;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Eleven bytes: "SV ", 04 14, then hundreds, group and item as big-endian 16-bit words;
// ItemRequest(0, 30, 0) ends 00 00 00 1E 00 00.
Bytes ItemRequest(int hundreds, int group, int item)
{
    ByteWriter w;
    w.chars("SV ");
    w.u8(0x04);
    w.u8(0x14);
    w.u16be(std::uint16_t(hundreds));
    w.u16be(std::uint16_t(group));
    w.u16be(std::uint16_t(item));
    return w.take();
}

// Thirteen bytes: "SV ", 04 15, the type as a 16-bit word, three zero bytes, one section byte and
// the code as a 16-bit word. Only section % 10 is sent, so section 10 goes out as 0, the same byte
// as section 0.
Bytes CodeRequest(int type, int section, int code)
{
    ByteWriter w;
    w.chars("SV ");
    w.u8(0x04);
    w.u8(0x15);
    w.u16be(std::uint16_t(type));
    w.u8(0);
    w.u8(0);
    w.u8(0);
    w.u8(std::uint8_t(section % 10));
    w.u16be(std::uint16_t(code));
    return w.take();
}

// The whole reply payload of a request sent on the line, unescaped.
Bytes AskLine(const Bytes& request)
{
    Line line;
    std::string error;
    EXPECT_TRUE(line.AddController(ControllerSettings{}, error));
    // The request is built as a Minicomputer binary frame for address 1 and parsed back, just as
    // on the line, before Line::Answer sees it. If no frame comes out, at(0) throws
    // std::out_of_range and the test fails.
    auto reply = line.Answer(FrameParser().Feed(FrameBuilder::MinicomputerBinary(1, request)).at(0));
    // No reply gives an empty vector, which none of the expected replies here equals.
    if (!reply)
        return {};
    // The reply is a frame as well; its payload is unescaped, so the expected bytes below hold no
    // escape sequences.
    return BinaryEscape::Unescape(FrameParser().Feed(*reply).at(0).payload);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Texts as the reply carries them: each NUL-terminated.
Bytes Texts(std::initializer_list<std::string> texts)
{
    Bytes b;
    for (const auto& t : texts) {
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0);
    }
    return b;
}

} // namespace

TEST(DefinitionReplyTest, DataItemByteForByte)
{
    // group 30, hundred 0, item 0: the user alarm
    const Bytes expected = Concat({
        {'S', 'V', ' ', 0x04, 0x14, 0x00, 0x00}, // echoed head, status 0
        {0x06, 0x1E, 0x00, 0x00, 0x00, 0x00}, // type, group, ordinal, unused, elements
        {0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00}, // minimum 0.0, maximum 1.0
        {0x01, 0x01}, // width, precision
        Texts({"%*.*d", "User Alarm", "Sets the user alarm"}),
    });
    // The first five request bytes come back ahead of the 0 status, and the group byte 0x1E is the
    // requested 30.
    EXPECT_EQ(AskLine(ItemRequest(0, 30, 0)), expected);
}

TEST(DefinitionReplyTest, DirectoryCodeByteForByte)
{
    // Config, section 0, code 2: arm 1's type, with its option list
    const Bytes expected = Concat({
        {'S', 'V', ' ', 0x04, 0x15, 0x00, 0x00},
        {0x02, 0x0B, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0x40, 0xA0, 0x00, 0x00}, // 0.0 .. 5.0
        {0x01, 0x00},
        Texts({"%*.*d", "002 Arm 1 Type", "How the arm delivers its products", "Straight Product",
               "Sequential Blending", "Ratio Blending", "Side-Stream Blending", "Unloading", "Hybrid Blending"}),
    });
    // After the format, name and description texts come the option labels, each NUL-terminated
    // like the rest.
    EXPECT_EQ(AskLine(CodeRequest(0, 0, 2)), expected);
}

// Every case must yield exactly seven bytes: the request's first five bytes echoed and a
// big-endian status. That status is 0x8017 for a definition that does not exist and 0x8002 for a
// request too short to read.
TEST(DefinitionReplyTest, MissingDefinitionsAreRejectedCritically)
{
    struct Case {
        const char* what;
        Bytes request;
        std::uint16_t status;
    };
    // The short item request stops after the group word, two bytes short of the eleven ItemRequest
    // builds. The short code request has eleven bytes against CodeRequest's thirteen.
    const Case cases[] = {
        {"item past the end of its hundred", ItemRequest(0, 30, 99), 0x8017},
        {"hundred without items", ItemRequest(5, 30, 0), 0x8017},
        {"group 39", ItemRequest(0, 39, 0), 0x8017},
        {"hundred 10", ItemRequest(10, 0, 0), 0x8017},
        {"item number 100", ItemRequest(5, 0, 100), 0x8017},
        {"directory code not used", CodeRequest(0, 0, 99), 0x8017},
        {"Config has no 400 codes", CodeRequest(0, 4, 1), 0x8017},
        {"directory type 8", CodeRequest(8, 1, 1), 0x8017},
        {"code number 100", CodeRequest(1, 0, 100), 0x8017},
        {"item request cut short", Bytes{'S', 'V', ' ', 0x04, 0x14, 0x00, 0x00, 0x00, 0x1E}, 0x8002},
        {"code request cut short", Bytes{'S', 'V', ' ', 0x04, 0x15, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}, 0x8002},
    };
    for (const auto& c : cases) {
        const Bytes reply = AskLine(c.request);
        ASSERT_EQ(reply.size(), 7u) << c.what;
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), Bytes(c.request.begin(), c.request.begin() + 5)) << c.what;
        // reply[5] << 8 | reply[6] rebuilds the big-endian status; both bytes promote to int, so
        // the shift keeps the high byte.
        EXPECT_EQ(reply[5] << 8 | reply[6], c.status) << c.what;
    }
}

// The program's walks over the requests give every definition once, in the order of the
// tables (the System codes below 100 last, from "section 10").
TEST(DefinitionReplyTest, ProgramWalksFindEveryDefinitionInOrder)
{
    // Talks to a Controller directly, without framing or escaping, so only the request payload and
    // the reply's status and data are under test.
    Controller controller(ControllerSettings{});
    auto ask = [&](const Bytes& request) {
        const BinaryReply r = controller.Handle(BinaryRequest::FromPayload(request, 0, 1));
        // Any nonzero status counts as a missing definition.
        return r.status == 0 ? std::optional<Bytes>(r.data) : std::nullopt;
    };
    for (int type = 0; type < Directories::kTypes; ++type) {
        // System is walked from section 1 through 10, Recipe only in section 0, and every other
        // type in sections 0 to 9.
        const int first = type == Directories::System ? 1 : 0;
        const int end = type == Directories::System ? 11 : type == Directories::Recipe ? 1 : 10;
        std::vector<int> codes;
        for (int section = first; section < end; ++section) {
            for (int code = 0; code < 100; ++code) {
                if (auto data = ask(CodeRequest(type, section, code))) {
                    // The code is rebuilt as section % 10 * 100 + code. System section 10 code 5
                    // gives 5 but is found after all of sections 1 to 9, so the expected list must
                    // hold System's codes below 100 last.
                    codes.push_back(section % 10 * 100 + code);
                    // Each reply's data must equal the table entry's own ReplyData for that code.
                    EXPECT_EQ(*data, Directories::Instance().Find(type, codes.back())->ReplyData());
                }
            }
        }
        std::vector<int> expected;
        for (const auto& d : Directories::Instance().Codes(type))
            expected.push_back(d.code);
        // One vector comparison checks at once that nothing is missing, nothing is found twice and
        // the order matches Directories::Codes.
        EXPECT_EQ(codes, expected) << Directories::Name(type);
    }
    std::vector<std::pair<int, int>> items;
    for (int group = 0; group < 39; ++group) {
        for (int hundreds = 0; hundreds < 10; ++hundreds) {
            // The walk over a hundred stops at the first item with no reply, so the catalogue must
            // number each hundred's items from 0 without gaps or later ones go unfound. Group 30,
            // hundred 2, item 5 is recorded as (30, 205).
            for (int item = 0; item < 100 && ask(ItemRequest(hundreds, group, item)); ++item)
                items.emplace_back(group, hundreds * 100 + item);
        }
    }
    std::vector<std::pair<int, int>> expected;
    for (const auto& d : ItemCatalogue::Instance().Items())
        expected.emplace_back(d.group, d.code);
    // Items are found group by group, then by code within a group, so ItemCatalogue::Items must
    // list them in that same order.
    EXPECT_EQ(items, expected);
}
