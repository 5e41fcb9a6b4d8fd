#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velquist::fuzz {

// Takes an input apart into the pieces a target needs: small numbers from the front, texts up
// to a separator, the rest as it is. Running out gives zeros and empty pieces, so every input
// is a valid run.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data, size) {}

    std::uint8_t Byte() { return m_pos < m_data.size() ? m_data[m_pos++] : 0; }
    // A number 0..count-1.
    int Pick(int count) { return count <= 1 ? 0 : Byte() % count; }
    bool Flag() { return (Byte() & 1) != 0; }
    // The bytes up to the next `separator` (dropped) or the end.
    std::string Piece(std::uint8_t separator = '\n')
    {
        const auto rest = m_data.subspan(m_pos);
        const auto end = std::find(rest.begin(), rest.end(), separator);
        std::string piece(rest.begin(), end);
        m_pos += piece.size() + (end == rest.end() ? 0 : 1);
        return piece;
    }
    std::span<const std::uint8_t> Rest()
    {
        auto rest = m_data.subspan(m_pos);
        m_pos = m_data.size();
        return rest;
    }
    bool Empty() const { return m_pos >= m_data.size(); }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
};

// `bytes` taken apart at every `separator` (dropped); a separator at the very end opens no
// further piece. The replies for a memory line are given this way.
inline std::vector<std::vector<std::uint8_t>> SplitAt(std::span<const std::uint8_t> bytes, std::uint8_t separator)
{
    std::vector<std::vector<std::uint8_t>> pieces;
    for (auto start = bytes.begin(); start != bytes.end();) {
        const auto end = std::find(start, bytes.end(), separator);
        pieces.emplace_back(start, end);
        start = end == bytes.end() ? end : end + 1;
    }
    return pieces;
}

} // namespace velquist::fuzz
