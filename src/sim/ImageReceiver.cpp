/*
 * Gathers the write blocks of one image kind and checks the image against the CRC-32 that ends it.
 * Block and Final feed the pending image; each write ends in Finish or Refuse, and both call
 * Reset, so afterwards the receiver is idle and an initiate kind needs a new empty packet before
 * its next data block.
 */
#include "ImageReceiver.h"

#include "bytes/ByteReader.h"
#include "bytes/Crc32.h"

#include <algorithm>

namespace velquist::sim {

BinaryReply ImageReceiver::Block(std::span<const std::uint8_t> request,
                                 std::optional<std::vector<std::uint8_t>>& complete)
{
    if (m_kind.initiate) {
        if (request.empty()) { // a new write begins; whatever came before is forgotten
            Reset();
            m_receiving = true;
            return BinaryReply{kStatusOk, {}};
        }
        if (!m_receiving)
            return Refuse(kStatusOutOfSequence);
    }
    m_receiving = true;
    // The first data block opens with the size: for equations 00 00 then a u16, so 00 00 00 55
    // announces 85 bytes.
    if (m_kind.lengthFirst && !m_haveLength) {
        ByteReader in(request);
        std::uint32_t length = 0;
        std::uint16_t shortLength = 0;
        const bool read =
            in.skip(m_kind.lengthSkip) && (m_kind.lengthSize == 2 ? in.u16be(shortLength) : in.u32be(length));
        if (m_kind.lengthSize == 2)
            length = shortLength;
        if (!read || length > m_kind.maxImage)
            return Refuse();
        m_haveLength = true;
        m_length = length;
        request = request.subspan(m_kind.lengthSkip + m_kind.lengthSize);
    }
    if (!m_kind.lengthFirst) {
        if (m_image.size() + request.size() > m_kind.maxImage)
            return Refuse();
        m_image.insert(m_image.end(), request.begin(), request.end());
        return BinaryReply{kStatusOk, {}};
    }
    // Bytes past the announced size collect in m_crc, so the CRC-32 may be split over blocks: with
    // 10 announced bytes, a block of 6 then one of 4 + 4 finishes on the second.
    const std::size_t toImage = std::min(request.size(), m_length - m_image.size());
    m_image.insert(m_image.end(), request.begin(), request.begin() + std::ptrdiff_t(toImage));
    m_crc.insert(m_crc.end(), request.begin() + std::ptrdiff_t(toImage), request.end());
    // With a final packet of its own, nothing may follow the announced size in a block.
    if (m_crc.size() > 4 || (m_kind.finalFunction && !m_crc.empty()))
        return Refuse();
    if (m_crc.size() == 4) {
        // Copied so the span Finish reads does not point into m_crc, which Finish's Reset clears.
        const std::vector<std::uint8_t> crc = m_crc;
        return Finish(crc, complete);
    }
    return BinaryReply{kStatusOk, {}};
}

BinaryReply ImageReceiver::Final(std::span<const std::uint8_t> request,
                                 std::optional<std::vector<std::uint8_t>>& complete)
{
    if (request.size() < 4 || (m_kind.initiate && !m_receiving))
        return Refuse();
    // All but the last four bytes are image: with 85 announced, the blocks bring 84 and the final
    // 00 plus CRC-32 brings the 85th.
    const std::size_t last = request.size() - 4;
    const std::size_t size = m_image.size() + last;
    // The final bytes must end the image exactly where its header said it ends.
    if (size > m_kind.maxImage || (m_kind.lengthFirst && (!m_haveLength || size != m_length)))
        return Refuse();
    m_image.insert(m_image.end(), request.begin(), request.begin() + std::ptrdiff_t(last));
    return Finish(request.subspan(last), complete);
}

BinaryReply ImageReceiver::Finish(std::span<const std::uint8_t> crc, std::optional<std::vector<std::uint8_t>>& complete)
{
    ByteReader in(crc);
    std::uint32_t expected = 0;
    in.u32be(expected);
    // A mismatch drops the pending image; only the status tells the writer.
    const bool match = Crc32Compute(m_image.data(), m_image.size()) == expected;
    if (match)
        complete = std::move(m_image);
    Reset();
    return BinaryReply{match ? kStatusOk : kStatusBadCrc, {}};
}

BinaryReply ImageReceiver::Refuse(std::uint16_t status)
{
    Reset();
    return BinaryReply{status, {}};
}

void ImageReceiver::Reset()
{
    m_receiving = false;
    m_haveLength = false;
    m_length = 0;
    m_image.clear();
    m_crc.clear();
}

} // namespace velquist::sim
