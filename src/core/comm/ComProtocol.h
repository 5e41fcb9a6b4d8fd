#pragma once

#include "comm/ComPort.h"
#include "comm/TextReply.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velquist {

// A port that speaks one of the controller's line protocols: one framed text command out, one
// reply in, to the device at m_opts.address.
class ComProtocol : public ComPort {
public:
    static constexpr std::int32_t kTerminal = 0;
    static constexpr std::int32_t kMinicomputer = 1;

    ComProtocol(int port, const Dcb& dcb, std::int32_t protocolType, std::unique_ptr<ByteStream> stream, Ui& ui);

    // Clears the receive queue, then frames and writes `text` (`len` 0: up to its zero).
    // Returns the frame as written, or null when the port is not open, the frame does not fit
    // (m_lastError 2) or a write failed (m_lastError 6).
    virtual const std::uint8_t* SendCommand(const char* text, unsigned len) = 0;
    // Waits for one reply and returns its CommStatus: 0 with the reply text in `out`, 8 when
    // the device rejected the command (m_deviceError holds its number), 6, 7 or 9 on failure.
    // `out` is left as it was unless the result is 0.
    virtual int ReceiveReply(std::string& out) = 0;

    // The lowest and highest device address on a line.
    static constexpr int kMinAddress = 1;
    static constexpr int kMaxAddress = 99;
    static bool ValidAddress(int address) { return address >= kMinAddress && address <= kMaxAddress; }

    // One text command to the device at `address` and its reply. An address outside 1..99 is
    // refused as an error in transmission (2) before anything goes on the line.
    TextReply Exchange(int address, std::string_view command);
    // Waits (once more) for the reply to the last command without sending it again: a reply
    // that came after its time-out still answers that command, and taken now it does not
    // arrive during the next one.
    TextReply AwaitReply();

    // The number of the last rejection, or the status word of the last binary reply.
    std::uint32_t m_deviceError = 0;
};

} // namespace velquist
