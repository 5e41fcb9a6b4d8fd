#pragma once

#include <cstdint>
#include <vector>

namespace velquist::sim {

// How one simulated controller presents itself.
struct ControllerSettings {
    std::vector<int> addresses{1, 2, 3, 4, 5, 6}; // one per arm, arm 1 first
    std::uint32_t signature = 0x34B21A75; // the "GP" answer (revision 10.26)
    bool displayTerminal = false; // a display terminal: no program codes
    bool locked = false; // programming lock: "PC" and "XC" are refused
    bool badImageCrc = false; // every image read announces a wrong CRC-32
    bool twoLineDisplay = false; // "CF" tells a two-line display (else four lines)
    std::uint16_t interactiveRefusal = 0; // the interactive display request is refused with this status (0: accepted)
};

} // namespace velquist::sim
