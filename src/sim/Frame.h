#pragma once

#include "LineProtocol.h"

#include <cstdint>
#include <vector>

namespace velquist::sim {

// One frame as it arrived on the line.
struct Frame {
    LineProtocol protocol = LineProtocol::Terminal;
    int address = 0; // the two address digits, 00..99
    std::vector<std::uint8_t> payload; // between the address digits and the terminator, as
        // on the line (a binary payload is still escaped)
    bool checkOk = true; // Minicomputer: the check byte matched
    std::vector<std::uint8_t> raw; // the whole frame, for the trace
};

} // namespace velquist::sim
