#pragma once

#include <cstdint>
#include <string>

namespace velquist {

// The controller's error numbers and their texts: the numbers of "NOxx" replies (0..40 and
// 90..100) and the status words of binary replies (critical 8000..802F hex, fatal C000..C007
// hex).
class DeviceErrors {
public:
    // The numbers the host acts on.
    static constexpr std::uint32_t kInvalidCommand = 0;
    static constexpr std::uint32_t kValueOutOfRange = 3;
    static constexpr std::uint32_t kCodeNotUsed = 14;
    static constexpr std::uint32_t kMustBeInProgramMode = 24;
    static constexpr std::uint32_t kBadMessageFormat = 0x8002;
    static constexpr std::uint32_t kBadCrc = 0x8006;

    static std::string Text(std::uint32_t error);
};

} // namespace velquist
