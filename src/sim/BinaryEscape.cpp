/*
 * Replaces each framing byte in a payload with kEsc and a letter, and maps such pairs back; for
 * any output of Escape, Unescape returns the original bytes.
 */
#include "BinaryEscape.h"

#include "LineProtocol.h"

namespace velquist::sim {

std::vector<std::uint8_t> BinaryEscape::Escape(std::span<const std::uint8_t> raw)
{
    std::vector<std::uint8_t> out;
    // Every byte escaped at worst doubles the size, so one reservation suffices; for example 02 1B
    // 41 becomes 1B 'S' 1B 1B 41.
    out.reserve(raw.size() * 2);
    for (std::uint8_t b : raw) {
        switch (b) {
        case kStx: out.insert(out.end(), {kEsc, 'S'}); break;
        case kEtx: out.insert(out.end(), {kEsc, 'E'}); break;
        case kDel: out.insert(out.end(), {kEsc, 'P'}); break;
        case kEsc: out.insert(out.end(), {kEsc, kEsc}); break;
        default: out.push_back(b); break;
        }
    }
    return out;
}

std::vector<std::uint8_t> BinaryEscape::Unescape(std::span<const std::uint8_t> line)
{
    std::vector<std::uint8_t> out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != kEsc) {
            out.push_back(line[i]);
            continue;
        }
        // A lone ESC at the very end has no letter to stand for; it is dropped.
        if (++i == line.size())
            break;
        // kEsc 'E' gives back kEtx, and a doubled kEsc gives back one kEsc.
        switch (line[i]) {
        case 'S': out.push_back(kStx); break;
        case 'E': out.push_back(kEtx); break;
        case 'P': out.push_back(kDel); break;
        case kEsc: out.push_back(kEsc); break;
        default: out.push_back(0); break;
        }
    }
    return out;
}

} // namespace velquist::sim
