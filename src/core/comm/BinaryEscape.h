#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velquist {

// Keeps the bytes that frame a Minicomputer message out of a binary payload: STX, ETX, 7F and
// ESC travel as ESC followed by "S", "E", "P" or ESC; every other byte passes unchanged.
class BinaryEscape {
public:
    static constexpr std::uint8_t kEsc = 0x1B;

    // Appends the escaped payload to `out` (each byte takes one or two).
    static void Escape(std::span<const std::uint8_t> payload, std::vector<std::uint8_t>& out);
    // Appends the payload carried by `line` to `out`. ESC followed by any other byte, or by
    // nothing at all, stands for 00.
    static void Unescape(std::span<const std::uint8_t> line, std::vector<std::uint8_t>& out);
};

} // namespace velquist
