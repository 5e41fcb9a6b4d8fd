/*
 * Checks Line, which takes parsed frames and hands back the reply of the controller serving the
 * frame's address. The helpers build a request frame, split it with FrameParser and pass the
 * single frame to Line::Answer. AskText then cuts the text out of the Terminal reply, and
 * AskBinary parses the reply again and unescapes its payload. The tests cover text answers and
 * error codes, read-back after a write, replies in the request's protocol, address filtering and
 * checks, routing to controller and arm, validation when a controller is added, and binary
 * requests.
 */
#include "BinaryEscape.h"
#include "FrameBuilder.h"
#include "FrameParser.h"
#include "Line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sends one frame's bytes to the line, as the program would, and returns the reply.
std::optional<Bytes> Ask(Line& line, const Bytes& request)
{
    // A request that does not parse into exactly one frame and a line that does not answer both
    // give nullopt, so either shows as silence.
    FrameParser parser;
    auto frames = parser.Feed(request);
    if (frames.size() != 1)
        return std::nullopt;
    return line.Answer(frames[0]);
}

// The reply text of a Terminal command to `address`.
std::string AskText(Line& line, int address, const std::string& text)
{
    auto reply = Ask(line, FrameBuilder::Terminal(address, text));
    if (!reply)
        return "<silence>";
    // '*', two digits, text, CR LF
    return std::string(reply->begin() + 3, reply->end() - 2);
}

// The unescaped payload of a binary reply.
Bytes AskBinary(Line& line, int address, const Bytes& payload)
{
    auto reply = Ask(line, FrameBuilder::MinicomputerBinary(address, payload));
    if (!reply)
        return {};
    FrameParser parser;
    auto frames = parser.Feed(*reply);
    // An unparsable reply or a failed check gives an empty vector.
    if (frames.size() != 1 || !frames[0].checkOk)
        return {};
    return BinaryEscape::Unescape(frames[0].payload);
}

Line MakeLine(ControllerSettings settings = {})
{
    Line line;
    std::string error;
    EXPECT_TRUE(line.AddController(settings, error)) << error;
    return line;
}

} // namespace

TEST(LineTest, TextCommands)
{
    ControllerSettings locked;
    locked.locked = true;
    ControllerSettings display;
    display.displayTerminal = true;
    display.signature = 0x2101BF67;
    struct Case {
        const char* what;
        ControllerSettings settings;
        std::string command;
        std::string reply;
    };
    // Each case gets a new line, so a write in one case never reaches another. The locked and
    // display-terminal settings show how the same commands are refused: NO24 for a locked write,
    // NO00 for a read on a display terminal.
    const Case cases[] = {
        {"signature", {}, "GP", "GP 34B21A75"},
        {"identification read", {}, "PV SY 111", "PV SY 111 0"},
        {"arm count", {}, "PV CF 001", "PV CF 001 2"},
        {"code not used", {}, "PV SY 999", "NO14"},
        {"read without code", {}, "PV SY", "NO00"},
        {"unknown command", {}, "ZZ 123", "NO00"},
        {"empty command", {}, "", "NO00"},
        {"program write", {}, "PC SY 111 0", "PC SY 111 0"},
        {"program write to unused code", {}, "PC SY 999 0", "NO14"},
        {"locked program write", locked, "PC SY 111 0", "NO24"},
        {"locked read", locked, "PV SY 111", "PV SY 111 0"},
        {"leave program mode", {}, "LO", "LO"},
        {"binary request in Terminal", {}, "SV ~", "NO90"},
        {"display terminal signature", display, "GP", "GP 2101BF67"},
        {"display terminal read", display, "PV SY 111", "NO00"},
    };
    for (const auto& c : cases) {
        Line line = MakeLine(c.settings);
        EXPECT_EQ(AskText(line, 1, c.command), c.reply) << c.what;
    }
}

TEST(LineTest, ProgramWriteIsReadBack)
{
    Line line = MakeLine();
    EXPECT_EQ(AskText(line, 1, "PC CF 001 4"), "PC CF 001 4");
    EXPECT_EQ(AskText(line, 2, "PV CF 001"), "PV CF 001 4");
    EXPECT_EQ(AskText(line, 1, "PC SY 103 A B"), "PC SY 103 A B");
    EXPECT_EQ(AskText(line, 1, "PV SY 103"), "PV SY 103 A B");
}

TEST(LineTest, ReplyGoesOutInTheCommandsProtocol)
{
    Line line = MakeLine();
    EXPECT_EQ(Ask(line, FrameBuilder::Terminal(3, "GP")), FrameBuilder::Terminal(3, "GP 34B21A75"));
    Bytes mini = FrameBuilder::MinicomputerText(3, "GP");
    mini.push_back(0x00); // as the program sends it
    EXPECT_EQ(Ask(line, mini), FrameBuilder::MinicomputerText(3, "GP 34B21A75"));
}

TEST(LineTest, OnlyServedAddressesAndGoodFramesAreAnswered)
{
    // The braces set addresses, the first member of ControllerSettings.
    Line line = MakeLine(ControllerSettings{{4, 5}});
    EXPECT_EQ(AskText(line, 4, "LO"), "LO");
    EXPECT_EQ(AskText(line, 5, "LO"), "LO");
    EXPECT_EQ(AskText(line, 1, "LO"), "<silence>");
    EXPECT_EQ(AskText(line, 0, "LO"), "<silence>");
    Bytes corrupted = FrameBuilder::MinicomputerText(4, "LO");
    // Flipping one bit near the end of the frame must leave the line silent.
    corrupted[corrupted.size() - 2] ^= 0x40;
    EXPECT_EQ(Ask(line, corrupted), std::nullopt);
}

TEST(LineTest, FrameReachesTheControllerAndArmOfItsAddress)
{
    Line line;
    std::string error;
    // Addresses 1, 2 and 3 share the first controller; the second controller serves 10 and 11.
    ASSERT_TRUE(line.AddController(ControllerSettings{{1, 2, 3}}, error));
    ASSERT_TRUE(line.AddController(ControllerSettings{{10, 11}}, error));
    ASSERT_EQ(line.ControllerAt(2), line.ControllerAt(3));
    // Each handler answers with its name and the arm number, and the reply starts with the
    // command, as in "AA first/0".
    auto tag = [](std::string name) {
        return [name](const TextCommand& c) { return c.Answer(name + "/" + std::to_string(c.arm())); };
    };
    line.ControllerAt(1)->AddText("AA", tag("first"));
    line.ControllerAt(10)->AddText("AA", tag("second"));
    EXPECT_EQ(AskText(line, 1, "AA"), "AA first/0");
    // The arm is the address's position in its controller's list: address 3 is arm 2, and address
    // 11 is arm 1.
    EXPECT_EQ(AskText(line, 3, "AA"), "AA first/2");
    EXPECT_EQ(AskText(line, 10, "AA"), "AA second/0");
    EXPECT_EQ(AskText(line, 11, "AA"), "AA second/1");
}

TEST(LineTest, AddressesMustNotOverlap)
{
    struct Case {
        const char* what;
        std::vector<int> first, second;
    };
    // Each case is a second controller that must be refused: a shared address, a repeated address,
    // address 100, an empty list, and seven addresses.
    const Case cases[] = {
        {"across controllers", {1, 2, 3}, {3, 4}},
        {"within a controller", {1, 2}, {5, 5}},
        {"out of range", {1}, {100}},
        {"none", {1}, {}},
        {"more addresses than arms", {1}, {10, 11, 12, 13, 14, 15, 16}},
    };
    for (const auto& c : cases) {
        Line line;
        std::string error;
        ASSERT_TRUE(line.AddController(ControllerSettings{c.first}, error)) << c.what;
        EXPECT_FALSE(line.AddController(ControllerSettings{c.second}, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // A refused controller is not kept, so the count stays at the first one.
        EXPECT_EQ(line.controllerCount(), 1u) << c.what;
    }
}

TEST(LineTest, BinaryRequests)
{
    Line line = MakeLine();
    struct Case {
        const char* what;
        Bytes request;
        Bytes reply;
    };
    // A reply repeats the 5-byte head, puts the status word in bytes 5 and 6, and data from byte
    // 7. For the echo case, data 02 03 7F 1B 00 comes back after status 00 00. For "requested
    // status", request bytes 0x80 0x06 become the status 0x8006. A missing byte, an unknown
    // function or a short head gives 0x8002, with a missing head byte filled as 0x00.
    const Case cases[] = {
        {"echo returns the data, framing bytes included",
         {'S', 'V', ' ', 0x7E, 0x09, 0x02, 0x03, 0x7F, 0x1B, 0x00},
         {'S', 'V', ' ', 0x7E, 0x09, 0x00, 0x00, 0x02, 0x03, 0x7F, 0x1B, 0x00}},
        {"echo without data", {'S', 'V', ' ', 0x7E, 0x01}, {'S', 'V', ' ', 0x7E, 0x01, 0x00, 0x00}},
        {"requested status", {'S', 'V', ' ', 0x7D, 0x00, 0x80, 0x06}, {'S', 'V', ' ', 0x7D, 0x00, 0x80, 0x06}},
        {"requested status missing", {'S', 'V', ' ', 0x7D, 0x00, 0x80}, {'S', 'V', ' ', 0x7D, 0x00, 0x80, 0x02}},
        {"unknown function", {'S', 'V', ' ', 0x42, 0x07, 1, 2, 3}, {'S', 'V', ' ', 0x42, 0x07, 0x80, 0x02}},
        {"request shorter than its head", {'S', 'V', ' ', 0x7E}, {'S', 'V', ' ', 0x7E, 0x00, 0x80, 0x02}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AskBinary(line, 1, c.request), c.reply) << c.what;
}
