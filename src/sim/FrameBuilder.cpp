/*
 * Lays out controller replies byte by byte. Both frame kinds carry the two-digit address, and a
 * Minicomputer frame wraps text or an escaped binary payload between STX and ETX, then adds the
 * XOR check and 7F.
 */
#include "FrameBuilder.h"

#include "BinaryEscape.h"
#include "LineProtocol.h"

#include "bytes/ByteWriter.h"

namespace velquist::sim {

namespace {

void WriteAddress(ByteWriter& w, int address)
{
    // Only the last two decimal digits are sent: 7 gives "07", 123 gives "23".
    w.u8(std::uint8_t('0' + address / 10 % 10));
    w.u8(std::uint8_t('0' + address % 10));
}

std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    // A view, not a copy: it is valid only while the text is.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::vector<std::uint8_t> FrameBuilder::Terminal(int address, std::string_view text)
{
    ByteWriter w;
    w.u8(kTerminalStart);
    WriteAddress(w, address);
    w.chars(text);
    w.u8(kCr);
    w.u8(kLf);
    return w.take();
}

std::vector<std::uint8_t> FrameBuilder::MinicomputerText(int address, std::string_view text)
{
    return Minicomputer(address, AsBytes(text));
}

std::vector<std::uint8_t> FrameBuilder::MinicomputerBinary(int address, std::span<const std::uint8_t> payload)
{
    return Minicomputer(address, BinaryEscape::Escape(payload));
}

std::vector<std::uint8_t> FrameBuilder::Minicomputer(int address, std::span<const std::uint8_t> lineBytes)
{
    ByteWriter w;
    w.u8(kStx);
    WriteAddress(w, address);
    w.bytes(lineBytes);
    w.u8(kEtx);
    // The check covers everything after STX up to and including ETX.
    const auto& sofar = w.data();
    // Taken before the check itself is appended, and skipping the STX at position 0.
    w.u8(CheckByte(std::span(sofar).subspan(1)));
    w.u8(kDel);
    return w.take();
}

std::uint8_t FrameBuilder::CheckByte(std::span<const std::uint8_t> bytes)
{
    std::uint8_t x = 0;
    for (std::uint8_t b : bytes)
        x ^= b;
    return x;
}

} // namespace velquist::sim
