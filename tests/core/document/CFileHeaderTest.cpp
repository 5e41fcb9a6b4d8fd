/*
 * Exercises the fixed 74-byte head at the start of each data file: a little-endian 32-bit magic
 * number, a 32-bit float revision, and a 30-character type text. ArchiveWriter writes the head and
 * ArchiveReader reads it back. RevisionFromField decides whether the four revision bytes hold a
 * float or an integer, so a revision stored as an integer still reads as the same number.
 */
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "document/CFileHeader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace velquist;

TEST(CFileHeader, WritesSeventyFourBytesInFieldOrder)
{
    ArchiveWriter w;
    CFileHeader::ForType(CFileHeader::kConfigurationMagic, "Tarnvale III Data File (.T3X) ").Write(w);
    const auto& d = w.data();
    ASSERT_EQ(d.size(), CFileHeader::kSize);
    EXPECT_EQ(std::vector<std::uint8_t>(d.begin(), d.begin() + 4), (std::vector<std::uint8_t>{0x37, 0x77, 0, 0}));
    // Bytes 4 to 7 are assembled little-endian and reinterpreted as a float, so the check is on
    // the exact bit pattern of 10.26f.
    EXPECT_EQ(std::bit_cast<float>(std::uint32_t(d[4] | d[5] << 8 | d[6] << 16 | d[7] << 24)), 10.26f);
    EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 38), "Tarnvale III Data File (.T3X) ");

    ArchiveReader r(d);
    CFileHeader h;
    h.Read(r);
    EXPECT_EQ(h.magic, 0x7737u);
    EXPECT_EQ(h.revision, 10.26f);
    EXPECT_EQ(h.typeText, "Tarnvale III Data File (.T3X) ");
}

// Floats from 0 up to 10.26 are kept as they are. 100.0 and negative values are taken as integer
// bit patterns, and a small integer such as 10 reads as a tiny float that is mapped back to 10.0.
TEST(CFileHeader, RevisionFieldRule)
{
    struct Case {
        const char* what;
        float field;
        float revision;
    };
    const Case cases[] = {
        {"current float revision", 10.26f, 10.26f},
        {"older float revision", 9.5f, 9.5f},
        {"zero stays zero", 0.0f, 0.0f},
        {"lowest float revision", 0.1f, 0.1f},
        {"integer 10", std::bit_cast<float>(std::int32_t(10)), 10.0f},
        {"integer 9", std::bit_cast<float>(std::int32_t(9)), 9.0f},
        {"100.0 is taken as an integer pattern", 100.0f, float(std::bit_cast<std::int32_t>(100.0f))},
        {"negative is taken as an integer pattern", -1.0f, float(std::bit_cast<std::int32_t>(-1.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CFileHeader::RevisionFromField(c.field), c.revision);
    }
}

// Read applies the same rule as RevisionFromField, so integer 10 in the revision field comes back
// as 10.0f.
TEST(CFileHeader, IntegerRevisionInFileReadsAsFloat)
{
    ArchiveWriter w;
    w.bytes().u32le(0x7767);
    w.bytes().i32le(10);
    w.writeTextField("Equation");
    w.writeTextField("");
    ArchiveReader r(w.data());
    CFileHeader h;
    h.Read(r);
    EXPECT_EQ(h.revision, 10.0f);
}
