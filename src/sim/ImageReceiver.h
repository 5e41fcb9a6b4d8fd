#pragma once

#include "BinaryReply.h"
#include "ImageKind.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velquist::sim {

// Takes the write blocks of an image kind and checks the image against the CRC-32 that ends
// it, as the controller does before it keeps an image: a mismatch is answered with status
// 8006 (bad CRC) and nothing is kept. A malformed or oversized write is refused and
// forgotten; the next block starts a new one.
class ImageReceiver {
public:
    explicit ImageReceiver(const ImageKind& kind) : m_kind(kind) {}

    // A block of the kind's write function (`request`: the bytes after the function). When
    // it completes an image whose CRC matches, `complete` holds the image.
    BinaryReply Block(std::span<const std::uint8_t> request, std::optional<std::vector<std::uint8_t>>& complete);
    // The final packet of a kind that has one: the image's last bytes and the CRC-32.
    BinaryReply Final(std::span<const std::uint8_t> request, std::optional<std::vector<std::uint8_t>>& complete);

    bool Receiving() const { return m_receiving; }

private:
    BinaryReply Finish(std::span<const std::uint8_t> crc, std::optional<std::vector<std::uint8_t>>& complete);
    BinaryReply Refuse(std::uint16_t status = kStatusBadMessageFormat);
    void Reset();

    const ImageKind& m_kind;
    bool m_receiving = false;
    bool m_haveLength = false;
    std::size_t m_length = 0; // the announced size (lengthFirst)
    std::vector<std::uint8_t> m_image;
    std::vector<std::uint8_t> m_crc; // the bytes after the announced size
};

} // namespace velquist::sim
