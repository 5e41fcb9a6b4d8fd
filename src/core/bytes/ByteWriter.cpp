/*
 * Appends values to m_data through put(), least or most significant byte first. Floats are written
 * as their bit pattern, so ByteReader's matching reads return the same value.
 */
#include "bytes/ByteWriter.h"

#include <algorithm>
#include <bit>

namespace velquist {

void ByteWriter::put(std::uint64_t v, std::size_t size, bool bigEndian)
{
    for (std::size_t i = 0; i < size; ++i) {
        // Writes only the low size bytes of v: 0x1234 with size 2, big-endian, appends 12 34.
        std::size_t shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
        m_data.push_back(std::uint8_t(v >> shift));
    }
}

void ByteWriter::f32le(float v) { put(std::bit_cast<std::uint32_t>(v), 4, false); }
void ByteWriter::f32be(float v) { put(std::bit_cast<std::uint32_t>(v), 4, true); }
void ByteWriter::f64le(double v) { put(std::bit_cast<std::uint64_t>(v), 8, false); }
void ByteWriter::f64be(double v) { put(std::bit_cast<std::uint64_t>(v), 8, true); }

void ByteWriter::text(std::string_view v, std::size_t size)
{
    std::size_t n = std::min(v.size(), size);
    m_data.insert(m_data.end(), v.begin(), v.begin() + n);
    // Pads with NUL up to size, so "AB" in 4 bytes appends A B 0 0. Longer text is cut, so "ABCDE"
    // in 3 bytes appends A B C.
    m_data.insert(m_data.end(), size - n, 0);
}

} // namespace velquist
