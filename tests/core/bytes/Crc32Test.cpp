/*
 * Pins CRC-32 to the usual check value of "123456789", shows that Crc32Init and Crc32Update reach
 * the same value byte by byte as Crc32Compute does at once, and checks ReverseBytes both into
 * another buffer and in place.
 */
#include "bytes/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace velquist;

TEST(Crc32, CheckValueOfNineDigits)
{
    EXPECT_EQ(Crc32Compute("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32Compute("", 0), 0x00000000u);
}

TEST(Crc32, UpdateReturnsCrcSoFarAndKeepsRunningValue)
{
    std::uint32_t crc;
    Crc32Init(crc);
    EXPECT_EQ(crc, 0xFFFFFFFFu);
    std::uint32_t last = 0;
    for (char c : std::string("123456789"))
        last = Crc32Update(crc, static_cast<unsigned char>(c));
    EXPECT_EQ(last, 0xCBF43926u);
    EXPECT_EQ(crc, ~0xCBF43926u) << "the running value stays uncomplemented";
    EXPECT_EQ(Crc32Update(crc, 'x'), Crc32Compute("123456789x", 10)) << "feeding goes on from there";
}

TEST(ReverseBytes, ReversesIntoOtherBufferAndInPlace)
{
    const unsigned char src[4] = {0x11, 0x22, 0x33, 0x44};
    unsigned char dst[4] = {};
    EXPECT_EQ(ReverseBytes(dst, src, 4), 4u);
    EXPECT_EQ(std::memcmp(dst, "\x44\x33\x22\x11", 4), 0);

    unsigned char odd[3] = {1, 2, 3};
    // With an odd length reversed in place, the middle byte stays where it is.
    ReverseBytes(odd, odd, 3);
    EXPECT_EQ(std::memcmp(odd, "\x03\x02\x01", 3), 0);
}
