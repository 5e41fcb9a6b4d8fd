/*
 * Answers reads of one image by block number: block 0 gives size and CRC-32, block n from 1 on the
 * nth slice of sliceSize bytes.
 */
#include "ImageSender.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "bytes/Crc32.h"

#include <algorithm>

namespace velquist::sim {

BinaryReply ImageSender::Answer(std::span<const std::uint8_t> request, std::span<const std::uint8_t> image,
                                bool wrongCrc) const
{
    ByteReader in(request);
    std::uint16_t block = 0;
    if (!in.u16be(block))
        return BinaryReply{kStatusBadMessageFormat, {}};
    ByteWriter out;
    if (block == 0) {
        out.u32be(std::uint32_t(image.size())); // 7..10 size
        out.u32be(Crc32Compute(image.data(), image.size()) ^ (wrongCrc ? 0x00010000u : 0u)); // 11..14 CRC-32
        return BinaryReply{kStatusOk, out.take()};
    }
    // With 1200 bytes and slices of 500, block 3 starts at 1000 and gives 200 bytes; block 4 would
    // start at 1500 and is refused.
    const std::size_t from = (std::size_t(block) - 1) * m_kind.sliceSize;
    if (from >= image.size())
        return BinaryReply{kStatusBadMessageFormat, {}}; // past the end: nobody asks for it
    out.bytes(image.subspan(from, std::min(m_kind.sliceSize, image.size() - from)));
    return BinaryReply{kStatusOk, out.take()};
}

} // namespace velquist::sim
