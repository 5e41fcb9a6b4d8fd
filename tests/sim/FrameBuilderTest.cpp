/*
 * Checks FrameBuilder's reply frames and BinaryEscape byte for byte. Terminal frames are '*', a
 * two-digit address, text and CR LF. Minicomputer frames are STX, two digits, the body, ETX, an
 * XOR check byte and 7F, and binary bodies are escaped before the check is computed.
 */
#include "BinaryEscape.h"
#include "FrameBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velquist::sim;

namespace {
using Bytes = std::vector<std::uint8_t>;
}

TEST(FrameBuilderTest, TerminalReply)
{
    // Address 7 is sent as the two digits '0' '7'.
    const Bytes expected{0x2A, 0x30, 0x37, 'N', 'O', '2', '4', 0x0D, 0x0A};
    EXPECT_EQ(FrameBuilder::Terminal(7, "NO24"), expected);
}

TEST(FrameBuilderTest, MinicomputerTextReply)
{
    // 02 '01' 'PV SY 111 0' 03, XOR of '01PV SY 111 0' and 03, 7F; no trailing 00.
    const Bytes expected{0x02, '0', '1', 'P', 'V', ' ', 'S', 'Y', ' ', '1', '1', '1', ' ', '0', 0x03, 0x2F, 0x7F};
    EXPECT_EQ(FrameBuilder::MinicomputerText(1, "PV SY 111 0"), expected);
}

TEST(FrameBuilderTest, MinicomputerBinaryReplyIsEscapedAndCheckedOnTheLineBytes)
{
    const Bytes payload{'S', 'V', ' ', 0x7E, 0x00, 0x00, 0x00, 0x02, 0x1B};
    const Bytes line{0x02, '0', '5', 'S', 'V', ' ', 0x7E, 0x00, 0x00, 0x00, 0x1B, 'S', 0x1B, 0x1B, 0x03};
    Bytes expected = line;
    // The check covers the escaped line bytes from the first address digit through ETX, leaving
    // out STX.
    expected.push_back(FrameBuilder::CheckByte(std::span(line).subspan(1)));
    expected.push_back(0x7F);
    EXPECT_EQ(FrameBuilder::MinicomputerBinary(5, payload), expected);
    EXPECT_EQ(expected[expected.size() - 2], '0' ^ '5' ^ 'S' ^ 'V' ^ ' ' ^ 0x7E ^ 0x1B ^ 'S' ^ 0x1B ^ 0x1B ^ 0x03);
}

TEST(BinaryEscapeTest, FramingBytesAreEscaped)
{
    // 02, 03, 7F and 1B each become 1B followed by 'S', 'E', 'P' or 1B again; 00, CR and LF pass
    // unchanged.
    const Bytes raw{0x02, 0x03, 0x7F, 0x1B, 0x00, 0x0D, 0x0A, 0x41};
    const Bytes line{0x1B, 0x53, 0x1B, 0x45, 0x1B, 0x50, 0x1B, 0x1B, 0x00, 0x0D, 0x0A, 0x41};
    EXPECT_EQ(BinaryEscape::Escape(raw), line);
    EXPECT_EQ(BinaryEscape::Unescape(line), raw);
}

TEST(BinaryEscapeTest, EveryByteSurvivesTheRoundTrip)
{
    Bytes all;
    for (int i = 0; i < 256; ++i)
        all.push_back(std::uint8_t(i));
    const Bytes line = BinaryEscape::Escape(all);
    // No escaped byte may be STX, ETX or 7F, so a binary body cannot be taken for the end of its
    // frame.
    for (std::uint8_t b : line)
        EXPECT_TRUE(b != 0x02 && b != 0x03 && b != 0x7F);
    EXPECT_EQ(BinaryEscape::Unescape(line), all);
}

TEST(BinaryEscapeTest, EscapeWithAnyOtherLetterYieldsZero)
{
    // After 1B, any byte other than 'S', 'E', 'P' or 1B yields 00, lowercase 's' and 00 included;
    // 0x41 and 0x42 pass through.
    EXPECT_EQ(BinaryEscape::Unescape(Bytes{0x41, 0x1B, 'X', 0x42, 0x1B, 's', 0x1B, 0x00}),
              (Bytes{0x41, 0x00, 0x42, 0x00, 0x00}));
}
