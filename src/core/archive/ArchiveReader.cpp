/*
 * Reads each value through ByteReader, and check turns every failed read into an ArchiveError.
 * Strings, counts and class tags are decoded in the same encodings that ArchiveWriter uses.
 * Classes seen so far are kept by number with their name and schema. Classes and objects share one
 * numbering counter.
 */
#include "archive/ArchiveReader.h"

#include "archive/ArchiveError.h"
#include "archive/ArchiveWriter.h"

namespace velquist {

void ArchiveReader::check(bool ok)
{
    if (!ok)
        throw ArchiveError("unexpected end of file");
}

std::uint8_t ArchiveReader::readU8()
{
    std::uint8_t v = 0;
    check(m_in.u8(v));
    return v;
}

std::uint16_t ArchiveReader::readU16()
{
    std::uint16_t v = 0;
    check(m_in.u16le(v));
    return v;
}

std::uint32_t ArchiveReader::readU32()
{
    std::uint32_t v = 0;
    check(m_in.u32le(v));
    return v;
}

std::int16_t ArchiveReader::readI16()
{
    std::int16_t v = 0;
    check(m_in.i16le(v));
    return v;
}

std::int32_t ArchiveReader::readI32()
{
    std::int32_t v = 0;
    check(m_in.i32le(v));
    return v;
}

float ArchiveReader::readF32()
{
    float v = 0;
    check(m_in.f32le(v));
    return v;
}

double ArchiveReader::readF64()
{
    double v = 0;
    check(m_in.f64le(v));
    return v;
}

std::string ArchiveReader::readString()
{
    // A first byte below FF is the length itself. FF means a u16 follows, and FF FFFF means a u32
    // follows; so FF 2C 01 gives 300.
    std::uint32_t n = readU8();
    if (n == 0xFF) {
        n = readU16();
        if (n == 0xFFFE)
            throw ArchiveError("wide strings are not supported");
        if (n == 0xFFFF)
            n = readU32();
    }
    // Checked before reading, so a huge u32 length fails here instead of asking for more bytes
    // than the file holds.
    if (n > m_in.remaining())
        throw ArchiveError("string runs past the end of the file");
    std::vector<std::uint8_t> raw;
    check(m_in.bytes(n, raw));
    std::string s(raw.begin(), raw.end());
    return s;
}

std::uint32_t ArchiveReader::readCount()
{
    std::uint32_t n = readU16();
    if (n == 0xFFFF)
        n = readU32();
    return n;
}

std::uint16_t ArchiveReader::readObjectTag(std::string_view className)
{
    const std::uint16_t tag = readU16();
    std::uint16_t schema = 0;
    // A new class takes the current number and its object the next one: the first class gets 1 and
    // its object 2, and the next new class gets 3, as in ArchiveWriter.
    if (tag == 0xFFFF) {
        schema = readU16();
        const std::uint16_t len = readU16();
        std::string name;
        check(m_in.text(len, name));
        if (name != className)
            throw ArchiveError("unexpected class " + name);
        m_classes[m_mapCount++] = {name, schema};
    } else if (tag & 0x8000) {
        // The low 15 bits name the class by the number it got when it was first introduced.
        auto it = m_classes.find(tag & 0x7FFF);
        if (it == m_classes.end() || it->second.first != className)
            throw ArchiveError("bad class reference");
        schema = it->second.second;
    } else {
        // A tag without the high bit refers back to an earlier object, which this reader refuses.
        throw ArchiveError("object references are not supported");
    }
    // The object itself takes the next number, whether its class was new or a reference.
    ++m_mapCount;
    return schema;
}

std::string ArchiveReader::readTextField()
{
    std::string s;
    // Reads the first 32 bytes as text, then skips the last byte whatever it holds.
    check(m_in.text(ArchiveWriter::kTextFieldSize - 1, s));
    check(m_in.skip(1));
    return s;
}

std::vector<std::uint8_t> ArchiveReader::readBytes(std::size_t n)
{
    std::vector<std::uint8_t> v;
    check(m_in.bytes(n, v));
    return v;
}

} // namespace velquist
