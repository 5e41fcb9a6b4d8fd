#pragma once

#include "bytes/ByteWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace velquist {

// Writes the framework-style archive that every document file uses (little-endian):
// length-prefixed strings, counted object lists, class tags and fixed 33-byte text fields.
class ArchiveWriter {
public:
    static constexpr std::size_t kTextFieldSize = 33;

    ByteWriter& bytes() { return m_out; }

    // Length byte for up to 254 characters; FF + u16 up to 65533; FF FFFF + u32 beyond.
    void writeString(std::string_view s);
    // u16 count below 65535; FFFF + u32 from 65535 on.
    void writeCount(std::uint32_t count);
    // Before each object of a list: the first object of a class introduces the class
    // (FF FF, u16 schema, u16 name length, name); later ones refer to it (index | 8000, u16).
    void writeObjectTag(std::string_view className, std::uint16_t schema);
    // 33 bytes, NUL-padded; a longer text is cut so that the last byte stays NUL.
    void writeTextField(std::string_view s);

    const std::vector<std::uint8_t>& data() const { return m_out.data(); }
    std::vector<std::uint8_t> take() { return m_out.take(); }

private:
    ByteWriter m_out;
    // The framework numbers classes and objects in one sequence, starting at 1.
    std::map<std::string, std::uint32_t, std::less<>> m_classIndex;
    std::uint32_t m_mapCount = 1;
};

} // namespace velquist
