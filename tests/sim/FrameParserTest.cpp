/*
 * Checks FrameParser, which takes raw line bytes and returns each complete frame with its
 * protocol, address, payload and whether its check byte held. MiniCommand builds commands without
 * FrameBuilder and adds the 00 the program sends after 7F, so the parser is tested against a
 * separate encoding. The tests cover noise and partial frames before a frame, and check bytes
 * equal to a start byte. They also cover frames longer than kMaxFrame and frames that FrameBuilder
 * produced.
 */
#include "FrameBuilder.h"
#include "FrameParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A Minicomputer command as the program sends it, check byte computed here by hand.
Bytes MiniCommand(const std::string& digits, const std::string& text)
{
    // The check is the XOR of the address digits, the text and ETX, without STX; for "01" and "PV
    // SY 111" it is 0x3F.
    Bytes body = B(digits + text);
    body.push_back(0x03);
    std::uint8_t x = 0;
    for (auto b : body)
        x ^= b;
    Bytes f{0x02};
    f = Cat(f, body);
    // With STX, two digits, nine text bytes, ETX, the check, 7F and 00, the command for "01" and
    // "PV SY 111" is 16 bytes.
    f.insert(f.end(), {x, 0x7F, 0x00});
    return f;
}

} // namespace

TEST(FrameParserTest, TerminalCommandByteForByte)
{
    FrameParser p;
    auto frames = p.Feed(B("*07PV SY 111\r\n"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].protocol, LineProtocol::Terminal);
    EXPECT_EQ(frames[0].address, 7);
    EXPECT_EQ(frames[0].payload, B("PV SY 111"));
    EXPECT_TRUE(frames[0].checkOk);
}

TEST(FrameParserTest, MinicomputerCommandWithTrailingZero)
{
    // 02 30 31 'PV SY 111' 03, check, 7F, 00: the 00 after the frame is skipped.
    const Bytes cmd = MiniCommand("01", "PV SY 111");
    ASSERT_EQ(cmd.size(), 16u);
    // The check byte sits at index 13, after STX, two digits, nine text bytes and ETX.
    EXPECT_EQ(cmd[13], 0x3F);
    FrameParser p;
    // With two commands back to back, the first's trailing 00 must be skipped so the second is
    // still found at its STX.
    auto frames = p.Feed(Cat(cmd, cmd));
    ASSERT_EQ(frames.size(), 2u);
    for (const auto& f : frames) {
        EXPECT_EQ(f.protocol, LineProtocol::Minicomputer);
        EXPECT_EQ(f.address, 1);
        EXPECT_EQ(f.payload, B("PV SY 111"));
        EXPECT_TRUE(f.checkOk);
    }
}

TEST(FrameParserTest, WrongCheckByteIsReported)
{
    Bytes cmd = MiniCommand("01", "GP");
    // size() - 3 is the check byte, ahead of 7F and 00; flipping its low bit spoils it.
    cmd[cmd.size() - 3] ^= 0x01;
    FrameParser p;
    auto frames = p.Feed(cmd);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(frames[0].checkOk);
}

TEST(FrameParserTest, CheckByteMayBeAStartByte)
{
    // Pick a text whose check byte is STX (or '*'): the parser must not take it for the
    // start of a new frame.
    for (std::uint8_t wanted : {std::uint8_t(0x02), std::uint8_t('*')}) {
        std::string text;
        for (char c = 0x04; c < 0x7F && text.empty(); ++c) {
            // For a three-character text after "01", index 7 is the check byte: STX, two digits,
            // three text bytes, ETX. Characters 0x04 to 0x7E are tried until one gives the wanted
            // check.
            if (MiniCommand("01", std::string("GP") + c)[7] == wanted)
                text = std::string("GP") + c;
        }
        ASSERT_FALSE(text.empty());
        FrameParser p;
        auto frames = p.Feed(Cat(MiniCommand("01", text), MiniCommand("02", "LO")));
        ASSERT_EQ(frames.size(), 2u) << int(wanted);
        EXPECT_TRUE(frames[0].checkOk);
        EXPECT_EQ(frames[0].payload, B(text));
        // The second frame's address 2 shows that parsing went on past the check byte and resumed
        // at the next STX.
        EXPECT_EQ(frames[1].address, 2);
    }
}

TEST(FrameParserTest, SkipsWhatComesBeforeAFrame)
{
    const Bytes terminal = B("*03GP\r\n");
    const Bytes mini = MiniCommand("03", "GP");
    struct Case {
        const char* what;
        Bytes before;
        std::vector<Bytes> frames; // the frames it may precede
    };
    // Each prefix is followed by one valid frame for address 3 and must yield only that frame. The
    // cut-short Minicomputer prefix is tried only before a Minicomputer frame, since only the next
    // STX ends it.
    const Case cases[] = {
        {"noise", {0x00, 0xFF, 0x41, 0x0D, 0x0A, 0x03, 0x7F}, {terminal, mini}},
        {"start byte without address", B("*x"), {terminal, mini}},
        {"start byte with one digit", B("*1 "), {terminal, mini}},
        {"Terminal line without CR", B("*01GP\n"), {terminal, mini}},
        {"trailer of an earlier frame", {0x7F, 0x00}, {terminal, mini}},
        // A cut-short Minicomputer frame ends at the next STX; '*' and LF may be binary data.
        {"Minicomputer frame cut short", {0x02, '0', '1', 'P', 'V', '*', 0x0A}, {mini}},
    };
    for (const auto& c : cases) {
        for (const Bytes& frame : c.frames) {
            FrameParser p;
            auto frames = p.Feed(Cat(c.before, frame));
            ASSERT_EQ(frames.size(), 1u) << c.what;
            EXPECT_EQ(frames[0].address, 3) << c.what;
            EXPECT_EQ(frames[0].payload, B("GP")) << c.what;
            EXPECT_TRUE(frames[0].checkOk) << c.what;
        }
    }
}

TEST(FrameParserTest, OverlongFrameIsDiscarded)
{
    FrameParser p;
    Bytes longLine = B("*01");
    // Both frames run 10 bytes past kMaxFrame; the Terminal one is ended by CR LF, while the
    // Minicomputer one never ends.
    longLine.resize(FrameParser::kMaxFrame + 10, 'A');
    EXPECT_TRUE(p.Feed(Cat(longLine, B("\r\n"))).empty());
    Bytes longMini{0x02, '0', '1'};
    longMini.resize(FrameParser::kMaxFrame + 10, 'A');
    EXPECT_TRUE(p.Feed(longMini).empty());
    // The line recovers with the next frame.
    auto frames = p.Feed(B("*01GP\r\n"));
    // The same parser must return the next short frame intact, so nothing from the overlong frames
    // may remain buffered.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, B("GP"));
}

TEST(FrameParserTest, BuiltFramesParseBack)
{
    FrameParser p;
    // The binary payload holds 02, 03, 7F and 1B, so parsing back also undoes the escaping;
    // address 99 fills both digits.
    const Bytes binary{'S', 'V', ' ', 0x7E, 0x00, 0x02, 0x03, 0x7F, 0x1B};
    auto frames = p.Feed(Cat(FrameBuilder::Terminal(12, "LO"), FrameBuilder::MinicomputerBinary(99, binary)));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].address, 12);
    EXPECT_EQ(frames[0].payload, B("LO"));
    EXPECT_EQ(frames[1].address, 99);
    EXPECT_TRUE(frames[1].checkOk);
}
