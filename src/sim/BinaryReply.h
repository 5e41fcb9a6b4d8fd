#pragma once

#include <cstdint>
#include <vector>

namespace velquist::sim {

// What a binary handler answers: the status word (8000 hex and above is a rejection) and
// the data that follows it in the reply.
struct BinaryReply {
    std::uint16_t status = 0;
    std::vector<std::uint8_t> data;
};

// Status words the simulator gives itself.
inline constexpr std::uint16_t kStatusOk = 0x0000;
inline constexpr std::uint16_t kStatusBadMessageFormat = 0x8002;
inline constexpr std::uint16_t kStatusOutOfSequence = 0x8003;
inline constexpr std::uint16_t kStatusBadCrc = 0x8006;
inline constexpr std::uint16_t kStatusCodeNotUsed = 0x8017;

} // namespace velquist::sim
