/*
 * Computes the CRC-32 one byte at a time from a 256-entry table built at compile time.
 * Crc32Compute is Crc32Init followed by one Crc32Update per byte. ReverseBytes is a separate
 * byte-order helper.
 */
#include "bytes/Crc32.h"

#include <array>

namespace velquist {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kTable = MakeTable();

} // namespace

void Crc32Init(std::uint32_t& crc) { crc = 0xFFFFFFFFu; }

std::uint32_t Crc32Update(std::uint32_t& crc, unsigned char b)
{
    // The entry is picked by the register's low byte xored with the input. The register itself
    // stays uncomplemented so that feeding can continue.
    crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Crc32Compute(const void* buf, std::size_t len)
{
    std::uint32_t crc;
    Crc32Init(crc);
    const auto* p = static_cast<const unsigned char*>(buf);
    for (std::size_t i = 0; i < len; ++i)
        Crc32Update(crc, p[i]);
    // The result is complemented on the way out, like Crc32Update's return value.
    return ~crc;
}

std::size_t ReverseBytes(void* dst, const void* src, std::size_t n)
{
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    if (d == s) { // in place: swap from both ends
        // For odd n the middle byte stays in place.
        for (std::size_t i = 0; i < n / 2; ++i) {
            unsigned char t = d[i];
            d[i] = d[n - 1 - i];
            d[n - 1 - i] = t;
        }
        return n;
    }
    for (std::size_t i = 0; i < n; ++i)
        d[i] = s[n - 1 - i];
    return n;
}

} // namespace velquist
