#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velquist::sim {

// Builds frames byte for byte as the controller sends them. A Minicomputer frame from the
// controller ends with the check byte and 7F (no trailing 00, which only the program sends).
class FrameBuilder {
public:
    // '*' + two address digits + text + CR LF.
    static std::vector<std::uint8_t> Terminal(int address, std::string_view text);
    // STX + two address digits + text + ETX + check byte + 7F.
    static std::vector<std::uint8_t> MinicomputerText(int address, std::string_view text);
    // The same frame around an escaped binary payload.
    static std::vector<std::uint8_t> MinicomputerBinary(int address, std::span<const std::uint8_t> payload);

    // XOR of the bytes, from 0: the check byte of a Minicomputer frame is taken over the
    // address digits, the payload as on the line and ETX.
    static std::uint8_t CheckByte(std::span<const std::uint8_t> bytes);

private:
    static std::vector<std::uint8_t> Minicomputer(int address, std::span<const std::uint8_t> lineBytes);
};

} // namespace velquist::sim
