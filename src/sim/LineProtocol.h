#pragma once

namespace velquist::sim {

// The two line protocols a controller speaks; a reply always goes out in the protocol its
// command came in.
enum class LineProtocol {
    Terminal, // '*' + address digits + text + CR LF
    Minicomputer, // STX + address digits + text + ETX + check byte + 7F
};

// Line bytes that have a meaning in the framing.
inline constexpr unsigned char kStx = 0x02;
inline constexpr unsigned char kEtx = 0x03;
inline constexpr unsigned char kEsc = 0x1B;
inline constexpr unsigned char kDel = 0x7F;
inline constexpr unsigned char kCr = 0x0D;
inline constexpr unsigned char kLf = 0x0A;
inline constexpr unsigned char kTerminalStart = '*';

} // namespace velquist::sim
