#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velquist {

// Appends integers, floats and fixed text fields to a growing buffer with explicit byte order.
class ByteWriter {
public:
    void u8(std::uint8_t v) { m_data.push_back(v); }
    void u16le(std::uint16_t v) { put(v, 2, false); }
    void u16be(std::uint16_t v) { put(v, 2, true); }
    void u32le(std::uint32_t v) { put(v, 4, false); }
    void u32be(std::uint32_t v) { put(v, 4, true); }
    void i16le(std::int16_t v) { put(std::uint16_t(v), 2, false); }
    void i16be(std::int16_t v) { put(std::uint16_t(v), 2, true); }
    void i32le(std::int32_t v) { put(std::uint32_t(v), 4, false); }
    void i32be(std::int32_t v) { put(std::uint32_t(v), 4, true); }
    void f32le(float v);
    void f32be(float v);
    void f64le(double v);
    void f64be(double v);

    // A field of exactly `size` bytes: the text cut to `size` bytes, the rest NUL.
    void text(std::string_view v, std::size_t size);
    void bytes(std::span<const std::uint8_t> v) { m_data.insert(m_data.end(), v.begin(), v.end()); }
    void chars(std::string_view v) { m_data.insert(m_data.end(), v.begin(), v.end()); }

    const std::vector<std::uint8_t>& data() const { return m_data; }
    std::vector<std::uint8_t> take() { return std::move(m_data); }
    std::size_t size() const { return m_data.size(); }
    // Empties the buffer and keeps its storage, for a writer used again and again.
    void clear() { m_data.clear(); }

private:
    void put(std::uint64_t v, std::size_t size, bool bigEndian);

    std::vector<std::uint8_t> m_data;
};

} // namespace velquist
