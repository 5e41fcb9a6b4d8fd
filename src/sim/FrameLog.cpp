/*
 * Writes trace lines to an optional stream and renders bytes as hex plus printable text.
 */
#include "FrameLog.h"

#include <cstdio>

namespace velquist::sim {

void FrameLog::Bytes(std::string_view event, std::span<const std::uint8_t> bytes)
{
    // Without a stream every call does nothing.
    if (m_out)
        *m_out << "velquist-sim: " << event << ": " << Describe(bytes) << std::endl;
}

void FrameLog::Note(std::string_view text)
{
    if (m_out)
        *m_out << "velquist-sim: " << text << std::endl;
}

std::string FrameLog::Describe(std::span<const std::uint8_t> bytes)
{
    std::string hex;
    std::string text;
    for (std::uint8_t b : bytes) {
        char h[4];
        // Only bytes after the first get a leading space.
        std::snprintf(h, sizeof h, hex.empty() ? "%02X" : " %02X", b);
        hex += h;
        // Only 0x20..0x7E print as themselves.
        text += (b >= 0x20 && b < 0x7F) ? char(b) : '.';
    }
    return hex + "  |" + text + "|";
}

} // namespace velquist::sim
