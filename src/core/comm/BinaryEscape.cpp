/*
 * Implements the byte-stuffing: Escape turns each framing byte into an ESC pair as it appends, and
 * Unescape reverses it, reading the byte after ESC as a code.
 */
#include "comm/BinaryEscape.h"

namespace velquist {

void BinaryEscape::Escape(std::span<const std::uint8_t> payload, std::vector<std::uint8_t>& out)
{
    for (std::uint8_t b : payload) {
        switch (b) {
        case 0x02: out.push_back(kEsc), out.push_back('S'); break;
        case 0x03: out.push_back(kEsc), out.push_back('E'); break;
        case 0x7F: out.push_back(kEsc), out.push_back('P'); break;
        case kEsc: out.push_back(kEsc), out.push_back(kEsc); break;
        default: out.push_back(b); break;
        }
    }
}

void BinaryEscape::Unescape(std::span<const std::uint8_t> line, std::vector<std::uint8_t>& out)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != kEsc) {
            out.push_back(line[i]);
            continue;
        }
        // A trailing ESC with nothing after it gets code 0, which falls to the default and appends
        // 00; the ++i consumes the code byte so it is not copied as data.
        std::uint8_t code = (i + 1 < line.size()) ? line[++i] : 0;
        switch (code) {
        case 'S': out.push_back(0x02); break;
        case 'E': out.push_back(0x03); break;
        case 'P': out.push_back(0x7F); break;
        case kEsc: out.push_back(kEsc); break;
        default: out.push_back(0x00); break;
        }
    }
}

} // namespace velquist
