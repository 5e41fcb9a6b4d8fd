#pragma once

#include <cstdint>
#include <optional>

namespace velquist::sim {

// Line faults on demand. Rates are probabilities 0..1, drawn per reply.
struct FaultSettings {
    bool echo = false; // loop every byte back and answer nothing (a loop-back plug)
    double noise = 0; // stray bytes before a reply
    double drop = 0; // no reply at all
    double badCheck = 0; // a wrong check byte in a Minicomputer reply
    int delayMs = 0; // wait before each reply
    bool pace = false; // send replies at the line's baud rate
    std::optional<std::uint32_t> seed; // fixed seed for a repeatable run
};

} // namespace velquist::sim
