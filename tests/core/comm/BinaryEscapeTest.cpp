/*
 * Checks the escaping that keeps 0x02, 0x03 and 0x7F out of binary data by turning each, and the
 * escape byte 0x1B itself, into 0x1B and a letter, the reverse mapping, and the XOR checksum
 * ComputeLrc.
 */
#include "comm/BinaryEscape.h"
#include "comm/Lrc.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(BinaryEscape, FramingBytesTravelEscapedAndComeBackUnchanged)
{
    std::vector<std::uint8_t> all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<std::uint8_t>(b));
    std::vector<std::uint8_t> line;
    BinaryEscape::Escape(all, line);
    // Exactly four of the 256 values need escaping, each growing by one byte.
    EXPECT_EQ(line.size(), 256u + 4);
    for (std::uint8_t b : line) {
        EXPECT_NE(b, 0x02);
        EXPECT_NE(b, 0x03);
        EXPECT_NE(b, 0x7F);
    }
    std::vector<std::uint8_t> back;
    BinaryEscape::Unescape(line, back);
    EXPECT_EQ(back, all);

    std::vector<std::uint8_t> four;
    BinaryEscape::Escape(std::vector<std::uint8_t>{0x02, 0x03, 0x7F, 0x1B}, four);
    EXPECT_EQ(four, (std::vector<std::uint8_t>{0x1B, 'S', 0x1B, 'E', 0x1B, 'P', 0x1B, 0x1B}));
}

TEST(BinaryEscape, UnknownEscapeGivesZero)
{
    std::vector<std::uint8_t> out;
    BinaryEscape::Unescape(std::vector<std::uint8_t>{'a', 0x1B, 'X', 'b', 0x1B, 's', 0x1B}, out);
    // An escape before an unknown byte, lowercase 's' included, and a trailing lone escape each
    // become one zero byte.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{'a', 0x00, 'b', 0x00, 0x00}));
}

TEST(ComputeLrc, XorOfTheBytesOrOfTheText)
{
    const std::uint8_t bytes[] = {0x30, 0x31, 0x03};
    EXPECT_EQ(ComputeLrc(bytes, 3), 0x30 ^ 0x31 ^ 0x03);
    // With a length of zero the checksum covers the whole C string.
    EXPECT_EQ(ComputeLrc("01PV SY 111\x03", 0), 0x3F);
    EXPECT_EQ(ComputeLrc("AA", 2), 0);
}
