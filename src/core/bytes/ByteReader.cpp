/*
 * Implements the checked reads declared in the header. Every read goes through take(), which hands
 * out the next bytes or marks the reader failed, and the numeric reads then put those bytes
 * together in the requested order through one shared template. Text, raw bytes and skips consume
 * whole fields the same way, so on success position() moves by exactly the field size.
 */
#include "bytes/ByteReader.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace velquist {

const std::uint8_t* ByteReader::take(std::size_t size)
{
    // Compares size with what remains, not m_pos + size with the end, so a huge size cannot wrap
    // around. For example, at position 8 of a 10-byte buffer take(4) is refused. Once the reader
    // has failed, even a read that would fit is refused.
    if (m_failed || size > m_data.size() - m_pos) {
        m_failed = true;
        return nullptr;
    }
    const std::uint8_t* p = m_data.data() + m_pos;
    m_pos += size;
    return p;
}

bool ByteReader::u8(std::uint8_t& v)
{
    const std::uint8_t* p = take(1);
    if (!p)
        return false;
    v = *p;
    return true;
}

namespace {

template <typename T>
bool readWith(const std::uint8_t* p, std::size_t size, bool bigEndian, T& v)
{
    if (!p)
        return false;
    std::uint64_t x = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Byte i lands at bit 8*(size-1-i) when big-endian and at bit 8*i when little-endian, so
        // bytes 12 34 give 0x1234 big-endian and 0x3412 little-endian.
        std::size_t shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
        x |= std::uint64_t(p[i]) << shift;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if constexpr (sizeof(T) == 4)
            v = std::bit_cast<float>(std::uint32_t(x));
        else
            v = std::bit_cast<double>(x);
    } else {
        using U = std::make_unsigned_t<T>;
        // Passing through the unsigned type of the same width turns the top bit into the sign:
        // bytes FF FE read big-endian as an i16 give 0xFFFE, which is -2.
        v = static_cast<T>(static_cast<U>(x));
    }
    return true;
}

} // namespace

bool ByteReader::u16le(std::uint16_t& v) { return readWith(take(2), 2, false, v); }
bool ByteReader::u16be(std::uint16_t& v) { return readWith(take(2), 2, true, v); }
bool ByteReader::u32le(std::uint32_t& v) { return readWith(take(4), 4, false, v); }
bool ByteReader::u32be(std::uint32_t& v) { return readWith(take(4), 4, true, v); }
bool ByteReader::i8(std::int8_t& v) { return readWith(take(1), 1, false, v); }
bool ByteReader::i16le(std::int16_t& v) { return readWith(take(2), 2, false, v); }
bool ByteReader::i16be(std::int16_t& v) { return readWith(take(2), 2, true, v); }
bool ByteReader::i32le(std::int32_t& v) { return readWith(take(4), 4, false, v); }
bool ByteReader::i32be(std::int32_t& v) { return readWith(take(4), 4, true, v); }
bool ByteReader::f32le(float& v) { return readWith(take(4), 4, false, v); }
bool ByteReader::f32be(float& v) { return readWith(take(4), 4, true, v); }
bool ByteReader::f64le(double& v) { return readWith(take(8), 8, false, v); }
bool ByteReader::f64be(double& v) { return readWith(take(8), 8, true, v); }

bool ByteReader::text(std::size_t size, std::string& v)
{
    const std::uint8_t* p = take(size);
    if (!p)
        return false;
    const void* nul = std::memchr(p, 0, size);
    // Example: a four-byte field A B NUL C gives "AB", yet all four bytes are consumed.
    std::size_t len = nul ? static_cast<const std::uint8_t*>(nul) - p : size;
    v.assign(reinterpret_cast<const char*>(p), len);
    return true;
}

bool ByteReader::bytes(std::size_t size, std::vector<std::uint8_t>& v)
{
    const std::uint8_t* p = take(size);
    if (!p)
        return false;
    v.assign(p, p + size);
    return true;
}

bool ByteReader::skip(std::size_t size) { return take(size) != nullptr; }

} // namespace velquist
