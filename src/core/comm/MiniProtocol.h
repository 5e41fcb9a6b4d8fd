#pragma once

#include "comm/BinaryReply.h"
#include "comm/TerminalProtocol.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velquist {

// The Minicomputer line protocol: STX, two address digits, the text and ETX, then a check
// byte (the XOR of everything after STX up to and with ETX), 7F and 00. It also carries the
// binary messages of the block transfers, escaped so that no framing byte appears inside.
class MiniProtocol : public TerminalProtocol {
public:
    static constexpr std::uint8_t kStx = 0x02;
    static constexpr std::uint8_t kEtx = 0x03;
    static constexpr int kMaxBinaryReply = 4095;

    MiniProtocol(int port, const Dcb& dcb, std::unique_ptr<ByteStream> stream, Ui& ui);

    const std::uint8_t* SendCommand(const char* text, unsigned len) override;
    int ReceiveReply(std::string& out) override;

    // The bytes of a request that its reply repeats (the command, its blank and function
    // bytes).
    static constexpr std::size_t kEchoedHead = 5;
    // Where the data of a binary reply starts: after the echoed head and the status word.
    static constexpr std::size_t kReplyDataOffset = 7;

    // Sends `len` raw payload bytes as one escaped frame; at most kMaxBinaryPayload bytes
    // (more is refused with m_lastError 2). Returns the frame, or null.
    virtual const std::uint8_t* SendBinary(const std::uint8_t* data, unsigned len);
    // Receives one binary reply into `out` (replaced) and returns its payload length, or
    // -6, -7, -9 on failure and -8 when its status word (payload bytes 5 and 6, most
    // significant first, kept in m_deviceError) is 8000 hex or more. A reply whose head is
    // not the head of the request last sent is skipped.
    virtual int ReceiveBinary(std::vector<std::uint8_t>& out);

    // One binary request to the device at `address` (1..99) and its reply, the data after
    // the echoed head and the status word.
    BinaryReply ExchangeBinary(int address, std::span<const std::uint8_t> request);
    // Waits (once more) for the reply to the last binary request without sending it again.
    BinaryReply AwaitBinaryReply();

    // The port as binary messages need it: the Minicomputer protocol with 8 data bits. Null,
    // after "Minicomputer Mode Required for this function" or "An 8-Bit Data Protocol
    // Required for this function", when it is not.
    static MiniProtocol* ForBinary(ComProtocol* port, Ui& ui);

private:
    // Checks the trailer of a frame of `count` bytes after STX; the CommStatus.
    int CheckFrame(int count);

    std::vector<std::uint8_t> m_escaped;
    std::vector<std::uint8_t> m_requestHead;
};

} // namespace velquist
