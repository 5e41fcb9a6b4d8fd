#pragma once

#include <cstddef>
#include <cstdint>

namespace velquist {

// CRC-32 of IEEE 802.3 (reflected polynomial EDB88320, initial FFFFFFFF, complemented
// result), as the controller checks its binary images: "123456789" gives CBF43926.
void Crc32Init(std::uint32_t& crc);
// Feeds one byte into the running value `crc` and returns the CRC of everything fed so far.
std::uint32_t Crc32Update(std::uint32_t& crc, unsigned char b);
std::uint32_t Crc32Compute(const void* buf, std::size_t len);

// dst[i] = src[n - 1 - i]: converts a number between this computer's byte order and the
// controller's (most significant byte first). Returns n.
std::size_t ReverseBytes(void* dst, const void* src, std::size_t n);

} // namespace velquist
