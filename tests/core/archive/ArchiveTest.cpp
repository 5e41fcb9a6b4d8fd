/*
 * Tests the archive writer and reader as a pair. Cases cover the length prefixes of strings and
 * counts at their size boundaries, and class tags that name a class once and refer back to it
 * later. Further cases cover the fixed 33-byte text field and the ArchiveError thrown on cut or
 * malformed input. Most cases write with ArchiveWriter, compare the bytes, then read them back
 * with ArchiveReader.
 */
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velquist;

namespace {

// Taking at most the whole vector means a too-short output compares unequal instead of being read
// past its end.
std::vector<std::uint8_t> head(const std::vector<std::uint8_t>& v, std::size_t n)
{
    return {v.begin(), v.begin() + std::ptrdiff_t(std::min(n, v.size()))};
}

} // namespace

TEST(Archive, StringLengthPrefixBoundaries)
{
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    // Lengths up to 254 take one byte. From 255 the prefix is 0xFF and a little-endian u16 (255 is
    // FF FF 00). At 65534 and up it becomes FF FF FF and a u32, so 70000 = 0x11170 is 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string s(c.length, 'x');
        ArchiveWriter w;
        w.writeString(s);
        EXPECT_EQ(head(w.data(), c.prefix.size()), c.prefix);
        EXPECT_EQ(w.data().size(), c.prefix.size() + c.length);
        ArchiveReader r(w.data());
        EXPECT_EQ(r.readString(), s);
        EXPECT_EQ(r.remaining(), 0u);
    }
}

TEST(Archive, CountBoundaries)
{
    struct Case {
        std::uint32_t count;
        std::vector<std::uint8_t> bytes;
    };
    // Counts below 65535 are a plain u16. 65535 itself is written as FF FF and then a u32, so
    // 65536 ends in 00 00 01 00.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {65534, {0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {65536, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ArchiveWriter w;
        w.writeCount(c.count);
        EXPECT_EQ(w.data(), c.bytes);
        ArchiveReader r(w.data());
        EXPECT_EQ(r.readCount(), c.count);
    }
}

TEST(Archive, FirstObjectIntroducesClassLaterOnesReferToIt)
{
    ArchiveWriter w;
    w.writeObjectTag("CEquation", 0);
    w.bytes().u8(0xAA);
    w.writeObjectTag("CEquation", 0);
    w.bytes().u8(0xBB);
    w.writeObjectTag("CEquation", 0);
    // The first tag is FF FF, a u16 0, the name length 9 and the name. Each later tag is the two
    // bytes 01 80, the little-endian 0x8001 pointing back to that class.
    const std::vector<std::uint8_t> expected = {0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00, 'C',  'E',  'q',  'u', 'a',
                                                't',  'i',  'o',  'n',  0xAA, 0x01, 0x80, 0xBB, 0x01, 0x80};
    EXPECT_EQ(w.data(), expected);

    ArchiveReader r(w.data());
    EXPECT_EQ(r.readObjectTag("CEquation"), 0);
    EXPECT_EQ(r.readU8(), 0xAA);
    EXPECT_EQ(r.readObjectTag("CEquation"), 0);
    EXPECT_EQ(r.readU8(), 0xBB);
    EXPECT_EQ(r.readObjectTag("CEquation"), 0);
}

TEST(Archive, TextFieldIs33BytesAndLastByteIsForcedToNul)
{
    ArchiveWriter w;
    w.writeTextField(std::string(40, 'A'));
    // Forty characters come out as 33 bytes: bytes 0..31 keep 'A' and byte 32 is nul.
    ASSERT_EQ(w.data().size(), 33u);
    EXPECT_EQ(w.data()[31], 'A');
    EXPECT_EQ(w.data()[32], 0);

    // The reader drops the 33rd byte even when it is not nul, giving 32 characters.
    std::vector<std::uint8_t> full(33, 'B'); // a file that fills all 33 bytes
    ArchiveReader r(full);
    EXPECT_EQ(r.readTextField(), std::string(32, 'B'));
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(Archive, MalformedInputThrowsArchiveError)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::function<void(ArchiveReader&)> read;
    };
    // Each case reads data that ends early or is malformed. One case has a u32 length of
    // 0x7FFFFFFF, another uses the FF FE FF wide-string marker, and another refers to class 0x8005
    // that was never read. Two more supply 32 of the 33 field bytes and 3 of the 4 float bytes.
    const Case cases[] = {
        {"string longer than the file", {0x05, 'a', 'b'}, [](ArchiveReader& r) { r.readString(); }},
        {"u16 length cut short", {0xFF, 0x01}, [](ArchiveReader& r) { r.readString(); }},
        {"u32 length past the end",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         [](ArchiveReader& r) { r.readString(); }},
        {"wide string marker", {0xFF, 0xFE, 0xFF, 0x01, 'a'}, [](ArchiveReader& r) { r.readString(); }},
        {"count cut short", {0xFF, 0xFF, 0x01}, [](ArchiveReader& r) { r.readCount(); }},
        {"wrong class name", {0xFF, 0xFF, 0, 0, 3, 0, 'A', 'B', 'C'}, [](ArchiveReader& r) { r.readObjectTag("XYZ"); }},
        {"reference to an unknown class", {0x05, 0x80}, [](ArchiveReader& r) { r.readObjectTag("XYZ"); }},
        {"class name past the end", {0xFF, 0xFF, 0, 0, 20, 0, 'A'}, [](ArchiveReader& r) { r.readObjectTag("A"); }},
        {"text field cut short", std::vector<std::uint8_t>(32, 'a'), [](ArchiveReader& r) { r.readTextField(); }},
        {"float cut short", {0, 0, 0}, [](ArchiveReader& r) { r.readF32(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveReader r(c.bytes);
        EXPECT_THROW(c.read(r), ArchiveError);
    }
}
