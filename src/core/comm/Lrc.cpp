/*
 * Computes a frame check byte as the XOR of the given bytes, starting from 0; a length of 0 uses
 * the strlen of the buffer instead.
 */
#include "comm/Lrc.h"

#include <cstring>

namespace velquist {

std::uint8_t ComputeLrc(const void* buf, std::size_t len)
{
    const auto* p = static_cast<const std::uint8_t*>(buf);
    if (len == 0)
        len = std::strlen(static_cast<const char*>(buf));
    std::uint8_t lrc = 0;
    for (std::size_t i = 0; i < len; ++i)
        lrc ^= p[i];
    return lrc;
}

} // namespace velquist
