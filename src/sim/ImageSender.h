#pragma once

#include "BinaryReply.h"
#include "ImageKind.h"

#include <cstdint>
#include <span>

namespace velquist::sim {

// Answers the read requests of an image kind: block 0 with the size and CRC-32 of the image,
// then one slice of it per block.
class ImageSender {
public:
    explicit ImageSender(const ImageKind& kind) : m_kind(kind) {}

    // `request`: the bytes after the function (the block number, u16, most significant first).
    // `wrongCrc` announces a CRC-32 that does not match the image.
    BinaryReply Answer(std::span<const std::uint8_t> request, std::span<const std::uint8_t> image,
                       bool wrongCrc = false) const;

private:
    const ImageKind& m_kind;
};

} // namespace velquist::sim
