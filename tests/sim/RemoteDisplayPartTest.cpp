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

// The payload of the one Minicomputer frame the line answers `request` with, or nothing.
std::optional<Bytes> Ask(Line& line, const Bytes& request)
{
    // The reply is split by the same parser that split the request, and only one good frame
    // counts; anything else gives nullopt.
    FrameParser parser;
    auto frames = parser.Feed(request);
    if (frames.size() != 1)
        return std::nullopt;
    auto reply = line.Answer(frames[0]);
    if (!reply)
        return std::nullopt;
    auto replies = parser.Feed(*reply);
    if (replies.size() != 1 || !replies[0].checkOk)
        return std::nullopt;
    return replies[0].payload;
}

std::string Text(Line& line, int address, const std::string& text)
{
    auto reply = Ask(line, FrameBuilder::MinicomputerText(address, text));
    return reply ? std::string(reply->begin(), reply->end()) : "<silence>";
}

// The status word of the reply to a display mode request (function 16 or 17).
int ModeRequest(Line& line, int address, std::uint8_t function)
{
    // The request carries the function byte given by the caller; the last two bytes are sent as
    // they stand.
    const Bytes request{'S', 'V', ' ', 0x04, function, 0x46, 0xFE};
    auto reply = Ask(line, FrameBuilder::MinicomputerBinary(address, request));
    if (!reply)
        return -1;
    const Bytes payload = BinaryEscape::Unescape(*reply);
    // The status word is payload bytes 5 and 6, big-endian; silence or a shorter payload gives -1.
    return payload.size() >= 7 ? payload[5] << 8 | payload[6] : -1;
}

Line MakeLine(ControllerSettings settings = {})
{
    Line line;
    std::string error;
    EXPECT_TRUE(line.AddController(settings, error)) << error;
    return line;
}

// "<lines> <width> " and then the lines.
std::string Display(std::vector<std::string> lines)
{
    // Each line is padded to 20 characters: {"READY"} becomes "1 20 READY" followed by 15 spaces.
    // The lines are taken by value, so the resize leaves the caller's vector untouched.
    std::string text = std::to_string(lines.size()) + " 20 ";
    for (auto& l : lines) {
        l.resize(20, ' ');
        text += l;
    }
    return text;
}

} // namespace

TEST(RemoteDisplayPartTest, RemoteDisplaySessionAtTheMasterAddress)
{
    ControllerSettings twoLines;
    twoLines.twoLineDisplay = true;
    Line line = MakeLine(twoLines);
    EXPECT_EQ(Text(line, 1, "CF"), "CF 3070") << "fifth character 0: two lines";
    // Before the mode request, address 0 is silent and DR at the arm's own address is refused with
    // NO00.
    EXPECT_EQ(Text(line, 0, "DR"), "<silence>") << "nobody answers 00 before the mode request";
    EXPECT_EQ(Text(line, 1, "DR"), "NO00");

    // Function 0x16 starts the remote display at address 0 with a two-line screen. Digits build
    // the entry, EN accepts it, F3 shows a function, and CL returns to READY. KP F5, KP without a
    // key and DRX are refused, and DX ends the mode.
    EXPECT_EQ(ModeRequest(line, 1, 0x16), 0);
    EXPECT_EQ(Text(line, 0, "DR"), "DR " + Display({"TARNVALE III   ARM 1", "READY"}));
    EXPECT_EQ(Text(line, 0, "KP 4"), "KP 4 " + Display({"TARNVALE III   ARM 1", "ENTRY: 4"}));
    EXPECT_EQ(Text(line, 0, "KP 2"), "KP 2 " + Display({"TARNVALE III   ARM 1", "ENTRY: 42"}));
    EXPECT_EQ(Text(line, 0, "KP EN"), "KP EN " + Display({"TARNVALE III   ARM 1", "ACCEPTED: 42"}));
    EXPECT_EQ(Text(line, 0, "KP F3"), "KP F3 " + Display({"TARNVALE III   ARM 1", "FUNCTION F3"}));
    EXPECT_EQ(Text(line, 0, "KP CL"), "KP CL " + Display({"TARNVALE III   ARM 1", "READY"}));
    EXPECT_EQ(Text(line, 0, "KP F5"), "NO00");
    EXPECT_EQ(Text(line, 0, "KP"), "NO00");
    EXPECT_EQ(Text(line, 0, "DRX"), "NO00");
    EXPECT_EQ(Text(line, 0, "DX"), "DX");
    EXPECT_EQ(Text(line, 0, "DR"), "<silence>") << "back to normal";
    // rfind with position 0 tests only whether the reply starts with the prefix.
    EXPECT_EQ(Text(line, 1, "PV SY 111").rfind("PV SY 111 ", 0), 0u) << "the program's commands as before";
}

TEST(RemoteDisplayPartTest, InteractiveDisplayAtEachArm)
{
    Line line = MakeLine();
    EXPECT_EQ(Text(line, 1, "CF"), "CF 3A7C") << "a four-line unit";
    // Function 0x17 starts the interactive display: each arm answers at its own address, and
    // address 0 stays silent.
    EXPECT_EQ(ModeRequest(line, 1, 0x17), 0);
    EXPECT_EQ(Text(line, 0, "DR"), "<silence>") << "the interactive display uses the arms' addresses";
    EXPECT_EQ(Text(line, 2, "KP 7").substr(0, 54), "KP 7 4 20 TARNVALE III   ARM 2ENTRY: 7            KEYS");
    const std::string arm1 = Text(line, 1, "DR");
    EXPECT_EQ(arm1.substr(0, 68), "DR 4 20 TARNVALE III   ARM 1READY               KEYS: 0000          ");
    // "DR 4 20 " is 8 characters, followed by four lines of 20.
    EXPECT_EQ(arm1.size(), 8u + 80u);
    EXPECT_EQ(Text(line, 2, "DX"), "DX");
    // After DX at address 2, DR there is refused.
    EXPECT_EQ(Text(line, 2, "DR"), "NO00");
}

TEST(RemoteDisplayPartTest, InteractiveRefusals)
{
    for (std::uint16_t status : {std::uint16_t(0x800F), std::uint16_t(0x801C)}) {
        ControllerSettings settings;
        settings.interactiveRefusal = status;
        Line line = MakeLine(settings);
        // A set refusal status is returned for function 0x17 and leaves the controller out of
        // display mode, while 0x16 still succeeds.
        EXPECT_EQ(ModeRequest(line, 1, 0x17), status);
        EXPECT_EQ(Text(line, 1, "DR"), "NO00") << "not in display mode";
        EXPECT_EQ(ModeRequest(line, 1, 0x16), 0) << "the remote display is not refused";
    }
}
