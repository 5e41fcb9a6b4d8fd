#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velquist {

// Reads integers, floats and fixed text fields from a byte buffer with explicit byte order.
// Every read checks the remaining length first: a read past the end stores nothing, returns
// false and leaves the reader failed (every later read fails too), so a parser can run a whole
// layout and test ok() once at the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}

    bool u8(std::uint8_t& v);
    bool u16le(std::uint16_t& v);
    bool u16be(std::uint16_t& v);
    bool u32le(std::uint32_t& v);
    bool u32be(std::uint32_t& v);
    bool i8(std::int8_t& v);
    bool i16le(std::int16_t& v);
    bool i16be(std::int16_t& v);
    bool i32le(std::int32_t& v);
    bool i32be(std::int32_t& v);
    bool f32le(float& v);
    bool f32be(float& v);
    bool f64le(double& v);
    bool f64be(double& v);

    // A field of exactly `size` bytes; the text ends at the first NUL (or at the field's end).
    bool text(std::size_t size, std::string& v);
    bool bytes(std::size_t size, std::vector<std::uint8_t>& v);
    bool skip(std::size_t size);

    bool ok() const { return !m_failed; }
    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_failed ? 0 : m_data.size() - m_pos; }
    std::size_t size() const { return m_data.size(); }

private:
    // Returns the next `size` bytes and advances, or null (and fails) when fewer remain.
    const std::uint8_t* take(std::size_t size);

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace velquist
