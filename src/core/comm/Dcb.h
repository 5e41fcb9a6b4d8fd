#pragma once

#include <cstdint>

namespace velquist {

// The line settings a port is opened with, in the codes the settings dialog and the mode
// strings use.
struct Dcb {
    // Parity codes.
    static constexpr std::uint8_t NoParity = 0;
    static constexpr std::uint8_t OddParity = 1;
    static constexpr std::uint8_t EvenParity = 2;
    static constexpr std::uint8_t MarkParity = 3;
    static constexpr std::uint8_t SpaceParity = 4;
    // Stop-bit codes.
    static constexpr std::uint8_t OneStopBit = 0;
    static constexpr std::uint8_t One5StopBits = 1;
    static constexpr std::uint8_t TwoStopBits = 2;

    std::uint32_t BaudRate = 9600;
    std::uint8_t ByteSize = 8;
    std::uint8_t Parity = NoParity;
    std::uint8_t StopBits = OneStopBit;

    bool operator==(const Dcb&) const = default;
};

} // namespace velquist
