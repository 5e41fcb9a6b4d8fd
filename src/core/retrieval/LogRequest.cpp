#include "retrieval/LogRequest.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"

namespace velquist {

namespace {

constexpr std::uint8_t kExtendedService = 4;

ByteWriter head(std::uint8_t function)
{
    ByteWriter w;
    // Byte by byte: GCC 12 takes an insert into the empty buffer for an overflow.
    for (char c : {'S', 'V', ' '})
        w.u8(std::uint8_t(c)); // 0..2
    w.u8(kExtendedService); // 3
    w.u8(function); // 4
    return w;
}

} // namespace

std::vector<std::uint8_t> LogRequest::Range(const LogKind& kind, End end)
{
    ByteWriter w = head(kind.rangeFunction);
    w.u8(0); // 5
    w.u8(std::uint8_t(end)); // 6
    return w.take();
}

std::vector<std::uint8_t> LogRequest::Entry(const LogKind& kind, std::uint32_t sequence)
{
    ByteWriter w = head(kind.entryFunction);
    w.u32be(sequence); // 5..8
    return w.take();
}

std::vector<std::uint8_t> LogRequest::TransactionEntry(std::uint32_t sequence, std::uint8_t selector)
{
    ByteWriter w = head(LogKind::Of(LogKind::Transactions).entryFunction);
    w.u32be(sequence); // 5..8
    w.u8(selector); // 9
    w.u8(0); // 10
    return w.take();
}

std::optional<std::uint32_t> LogRequest::ParseRange(std::span<const std::uint8_t> data)
{
    // The sequence number stands at payload positions 7..10, the first bytes after the status.
    ByteReader in(data);
    std::uint32_t sequence = 0;
    if (!in.u32be(sequence))
        return std::nullopt;
    return sequence;
}

} // namespace velquist
