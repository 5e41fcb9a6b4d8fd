/*
 * Checks that ByteWriter lays out integers, floats and fixed-width text fields in little- and
 * big-endian order, and that ByteReader reads the same fields back from the writer's buffer,
 * failing past the end and staying failed afterwards.
 */
#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(ByteWriter, WritesBothByteOrders)
{
    ByteWriter w;
    w.u16le(0x1234);
    w.u16be(0x1234);
    w.u32le(0x11223344);
    w.u32be(0x11223344);
    w.f32le(1.0f);
    w.f64be(-2.0);
    // A text field always takes the given width: "AB" in four bytes is padded with two zero bytes,
    // and "ABCDEF" in three is cut to "ABC" with no terminator.
    w.text("AB", 4);
    w.text("ABCDEF", 3);
    const std::vector<std::uint8_t> expected = {0x34, 0x12, 0x12, 0x34, 0x44, 0x33, 0x22, 0x11, 0x11, 0x22, 0x33,
                                                0x44, 0x00, 0x00, 0x80, 0x3F, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                0x00, 0x00, 'A',  'B',  0,    0,    'A',  'B',  'C'};
    EXPECT_EQ(w.data(), expected);
}

TEST(ByteReader, RoundTripsEveryField)
{
    ByteWriter w;
    w.u8(0xFE);
    w.i16le(-2);
    w.i16be(-3);
    w.i32le(-100000);
    w.i32be(123456789);
    w.f32be(3.5f);
    w.f64le(1e300);
    // Reading this eight-byte field gives "KRT" without the padding, yet all eight bytes are
    // consumed, as the remaining() of zero at the end shows.
    w.text("KRT", 8);

    ByteReader r(w.data());
    std::uint8_t a;
    std::int16_t b, c;
    std::int32_t d, e;
    float f;
    double g;
    std::string t;
    ASSERT_TRUE(r.u8(a) && r.i16le(b) && r.i16be(c) && r.i32le(d) && r.i32be(e) && r.f32be(f) && r.f64le(g) &&
                r.text(8, t));
    EXPECT_EQ(a, 0xFE);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, -3);
    EXPECT_EQ(d, -100000);
    EXPECT_EQ(e, 123456789);
    EXPECT_EQ(f, 3.5f);
    EXPECT_EQ(g, 1e300);
    EXPECT_EQ(t, "KRT");
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteReader, ReadPastEndFailsAndStaysFailed)
{
    const std::uint8_t data[] = {1, 2, 3};
    ByteReader r(data);
    std::uint32_t v = 0xDEADBEEF;
    EXPECT_FALSE(r.u32le(v));
    EXPECT_EQ(v, 0xDEADBEEFu) << "a failed read stores nothing";
    EXPECT_FALSE(r.ok());
    std::uint8_t b = 0;
    EXPECT_FALSE(r.u8(b)) << "later reads fail too, even where bytes remain";
    // After the failed read, remaining() reports zero even though three bytes were never taken.
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteReader, TextFieldWithoutNulTakesWholeField)
{
    const std::uint8_t data[] = {'A', 'B', 'C', 'D'};
    ByteReader r(data);
    std::string t;
    ASSERT_TRUE(r.text(4, t));
    EXPECT_EQ(t, "ABCD");
    EXPECT_FALSE(r.text(1, t));
}
