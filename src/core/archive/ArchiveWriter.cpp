#include "archive/ArchiveWriter.h"

#include "archive/ArchiveError.h"

namespace velquist {

void ArchiveWriter::writeString(std::string_view s)
{
    const std::size_t n = s.size();
    if (n < 0xFF) {
        m_out.u8(std::uint8_t(n));
    } else if (n < 0xFFFE) {
        // FFFE in the u16 slot marks a wide string to the framework, so it is never used here.
        m_out.u8(0xFF);
        m_out.u16le(std::uint16_t(n));
    } else {
        m_out.u8(0xFF);
        m_out.u16le(0xFFFF);
        m_out.u32le(std::uint32_t(n));
    }
    m_out.chars(s);
}

void ArchiveWriter::writeCount(std::uint32_t count)
{
    if (count < 0xFFFF) {
        m_out.u16le(std::uint16_t(count));
    } else {
        m_out.u16le(0xFFFF);
        m_out.u32le(count);
    }
}

void ArchiveWriter::writeObjectTag(std::string_view className, std::uint16_t schema)
{
    auto it = m_classIndex.find(className);
    if (it != m_classIndex.end()) {
        m_out.u16le(std::uint16_t(0x8000 | it->second));
    } else {
        m_out.u16le(0xFFFF);
        m_out.u16le(schema);
        m_out.u16le(std::uint16_t(className.size()));
        m_out.chars(className);
        m_classIndex.emplace(std::string(className), m_mapCount++);
    }
    ++m_mapCount; // the object itself takes the next number
    if (m_mapCount >= 0x7FFF)
        throw ArchiveError("too many objects for one archive");
}

void ArchiveWriter::writeTextField(std::string_view s) { m_out.text(s.substr(0, kTextFieldSize - 1), kTextFieldSize); }

} // namespace velquist
