#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velquist::sim {

// Keeps the framing bytes out of a binary payload: 02, 03, 7F and 1B travel as 1B and a
// letter (S, E, P, 1B).
class BinaryEscape {
public:
    static std::vector<std::uint8_t> Escape(std::span<const std::uint8_t> raw);
    // 1B followed by any byte other than S, E, P or 1B yields 00, as the controller reads it.
    static std::vector<std::uint8_t> Unescape(std::span<const std::uint8_t> line);
};

} // namespace velquist::sim
