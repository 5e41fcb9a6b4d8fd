#include "ImageReceiver.h"

#include "bytes/ByteReader.h"
#include "bytes/Crc32.h"

#include <algorithm>

namespace velquist::sim {

BinaryReply ImageReceiver::Block(std::span<const std::uint8_t> request,
                                 std::optional<std::vector<std::uint8_t>>& complete)
{
    if (!m_kind.lengthFirst) {
        m_receiving = true;
        if (m_image.size() + request.size() > m_kind.maxImage)
            return Refuse();
        m_image.insert(m_image.end(), request.begin(), request.end());
        return BinaryReply{kStatusOk, {}};
    }
    if (!m_receiving) {
        ByteReader in(request);
        std::uint32_t length = 0;
        if (!in.u32be(length) || length > m_kind.maxImage)
            return Refuse();
        m_receiving = true;
        m_length = length;
        request = request.subspan(4);
    }
    const std::size_t toImage = std::min(request.size(), m_length - m_image.size());
    m_image.insert(m_image.end(), request.begin(), request.begin() + std::ptrdiff_t(toImage));
    m_crc.insert(m_crc.end(), request.begin() + std::ptrdiff_t(toImage), request.end());
    if (m_crc.size() > 4)
        return Refuse();
    if (m_crc.size() == 4) {
        const std::vector<std::uint8_t> crc = m_crc;
        return Finish(crc, complete);
    }
    return BinaryReply{kStatusOk, {}};
}

BinaryReply ImageReceiver::Final(std::span<const std::uint8_t> request,
                                 std::optional<std::vector<std::uint8_t>>& complete)
{
    if (request.size() < 4 || m_image.size() + request.size() - 4 > m_kind.maxImage)
        return Refuse();
    m_image.insert(m_image.end(), request.begin(), request.end() - 4);
    return Finish(request.subspan(request.size() - 4), complete);
}

BinaryReply ImageReceiver::Finish(std::span<const std::uint8_t> crc, std::optional<std::vector<std::uint8_t>>& complete)
{
    ByteReader in(crc);
    std::uint32_t expected = 0;
    in.u32be(expected);
    const bool match = Crc32Compute(m_image.data(), m_image.size()) == expected;
    if (match)
        complete = std::move(m_image);
    Reset();
    return BinaryReply{match ? kStatusOk : kStatusBadCrc, {}};
}

BinaryReply ImageReceiver::Refuse()
{
    Reset();
    return BinaryReply{kStatusBadMessageFormat, {}};
}

void ImageReceiver::Reset()
{
    m_receiving = false;
    m_length = 0;
    m_image.clear();
    m_crc.clear();
}

} // namespace velquist::sim
