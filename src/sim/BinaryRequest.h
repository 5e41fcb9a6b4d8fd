#pragma once

#include "BinaryReply.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velquist::sim {

// A binary request and the layout of its reply. The head is "SV " and two bytes: the
// extended service 04 and its function (04 14 asks for a data-item definition), or a
// single function byte and one byte more (the test functions 7E and 7D). Data follows the
// head.
class BinaryRequest {
public:
    static constexpr std::size_t kHeadSize = 5;
    static constexpr std::uint8_t kService = 0x04;

    // Reads an unescaped payload. A payload shorter than the head is kept, padded with
    // zeros, and marked incomplete.
    static BinaryRequest FromPayload(std::span<const std::uint8_t> payload, int arm, int address);

    // 04 xx as 04xx hex; any other first byte alone.
    std::uint16_t function() const
    {
        return m_head[3] == kService ? std::uint16_t(kService << 8 | m_head[4]) : m_head[3];
    }
    const std::array<std::uint8_t, kHeadSize>& head() const { return m_head; }
    const std::vector<std::uint8_t>& data() const { return m_data; }
    // The bytes after the function: the data after 04 xx, or the byte after a single function
    // byte followed by the data.
    std::vector<std::uint8_t> body() const;
    bool complete() const { return m_complete; }
    int arm() const { return m_arm; }
    int address() const { return m_address; }

    // Reply payload: bytes 0-4 repeat the head, 5-6 the status word (most significant byte
    // first), 7 on the data.
    std::vector<std::uint8_t> ReplyPayload(const BinaryReply& reply) const;

private:
    std::array<std::uint8_t, kHeadSize> m_head{};
    std::vector<std::uint8_t> m_data;
    bool m_complete = false;
    int m_arm = 0;
    int m_address = 0;
};

} // namespace velquist::sim
