/*
 * Splits an unescaped request payload into its five-byte head and the data after it, and builds
 * the reply payload that echoes that head before the status and data.
 */
#include "BinaryRequest.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"

#include <algorithm>

namespace velquist::sim {

BinaryRequest BinaryRequest::FromPayload(std::span<const std::uint8_t> payload, int arm, int address)
{
    BinaryRequest r;
    r.m_arm = arm;
    r.m_address = address;
    // A short payload fills only the first head bytes. The rest stay zero from m_head's
    // initializer, and m_data stays empty.
    const std::size_t head = std::min(payload.size(), kHeadSize);
    std::copy_n(payload.begin(), head, r.m_head.begin());
    r.m_complete = payload.size() >= kHeadSize;
    if (r.m_complete) {
        ByteReader in(payload.subspan(kHeadSize));
        in.bytes(in.remaining(), r.m_data);
    }
    return r;
}

std::vector<std::uint8_t> BinaryRequest::body() const
{
    if (m_head[3] == kService)
        return m_data;
    // For example, head "SV " 7E 01 with data AA gives 01 AA.
    std::vector<std::uint8_t> bytes{m_head[4]};
    bytes.insert(bytes.end(), m_data.begin(), m_data.end());
    return bytes;
}

std::vector<std::uint8_t> BinaryRequest::ReplyPayload(const BinaryReply& reply) const
{
    ByteWriter w;
    w.bytes(m_head); // 0..4
    // A status of 8002 hex goes out as 80 02.
    w.u16be(reply.status); // 5..6
    w.bytes(reply.data); // 7..
    return w.take();
}

} // namespace velquist::sim
