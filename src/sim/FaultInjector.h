#pragma once

#include "FaultSettings.h"
#include "LineProtocol.h"

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace velquist::sim {

// Spoils replies on purpose, at the rates of the fault settings, so the program's
// time-out, noise and check paths can be driven. The same seed gives the same faults.
class FaultInjector {
public:
    FaultInjector(const FaultSettings& settings, std::uint32_t seed);

    // The bytes to send for `reply`, or none when it is dropped.
    std::optional<std::vector<std::uint8_t>> Apply(std::vector<std::uint8_t> reply, LineProtocol protocol);

private:
    bool Chance(double rate);
    std::vector<std::uint8_t> Noise();

    FaultSettings m_settings;
    std::mt19937 m_random;
};

} // namespace velquist::sim
