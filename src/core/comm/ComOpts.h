#pragma once

#include <cstdint>

namespace velquist {

// The settings of one open port, kept in the port object.
struct s_com_opts {
    std::uint8_t port = 0; // COM number, 1..99
    std::uint8_t parity = 0; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::uint8_t dataBits = 8; // 7 or 8
    std::uint8_t stopBits = 1; // 1 or 2
    std::int32_t baudIndex = 6; // index into BaudTable
    std::uint8_t address = 1; // device address on the line, 1..99
    std::int32_t protocolType = 0; // 0 Terminal, 1 Minicomputer
};

} // namespace velquist
