#pragma once

#include "bytes/ByteReader.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace velquist {

// Reads the framework-style archive written by ArchiveWriter. Every read checks the bounds;
// a truncated or malformed archive throws ArchiveError, which the document's loader turns into
// a refusal of the file.
class ArchiveReader {
public:
    explicit ArchiveReader(std::span<const std::uint8_t> data) : m_in(data) {}

    std::uint8_t readU8();
    std::uint16_t readU16();
    std::uint32_t readU32();
    std::int16_t readI16();
    std::int32_t readI32();
    float readF32();
    double readF64();
    std::string readString();
    std::uint32_t readCount();
    // Reads the tag before an object of a list and checks that it names `className`;
    // returns the schema of the class.
    std::uint16_t readObjectTag(std::string_view className);
    // 33 bytes; byte 32 is taken as NUL whatever the file holds.
    std::string readTextField();
    std::vector<std::uint8_t> readBytes(std::size_t n);

    std::size_t remaining() const { return m_in.remaining(); }
    std::size_t position() const { return m_in.position(); }

private:
    void check(bool ok);

    ByteReader m_in;
    std::map<std::uint32_t, std::pair<std::string, std::uint16_t>> m_classes;
    std::uint32_t m_mapCount = 1;
};

} // namespace velquist
