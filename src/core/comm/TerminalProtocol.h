#pragma once

#include "bytes/ByteWriter.h"
#include "comm/TV3Protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velquist {

// The Terminal line protocol: "*", two address digits, the command text and CR LF out; the
// reply comes back in the same form. The buffers belong to the port; exchanges run one at a
// time, so each port has at most one command in flight.
class TerminalProtocol : public TV3Protocol {
public:
    // The longest binary payload a frame can carry: every byte may be escaped into two, and
    // the frame (start, address, escaped payload, end of at most two bytes, check byte, 7F,
    // 00) must fit the transmit buffer.
    static constexpr std::size_t kMaxBinaryPayload = 1024;
    static constexpr std::size_t kTxBufferSize = 1 + 2 + 2 * kMaxBinaryPayload + 2 + 3;
    static constexpr std::size_t kMaxCommandLength = 2 * kMaxBinaryPayload;
    // The longest reply: this many bytes after the start byte, up to and with the terminator.
    static constexpr int kMaxReply = 4096;

    TerminalProtocol(int port, const Dcb& dcb, std::int32_t protocolType, std::unique_ptr<ByteStream> stream, Ui& ui);

    const std::uint8_t* SendCommand(const char* text, unsigned len) override;
    int ReceiveReply(std::string& out) override;

    // The frame written by the last successful send.
    std::span<const std::uint8_t> LastFrame() const { return {m_tx.data(), m_frameLength}; }
    // Whether a reply text answers `command`: it repeats the command, or it is a rejection
    // ("NO" and a number), which cannot name its command.
    static bool Answers(std::string_view reply, std::string_view command);
    // How many complete replies that answered something else one receive may skip before it
    // gives up with a protocol error.
    static constexpr int kMaxSkippedReplies = 8;

    std::string m_startString = "*";
    std::string m_endString = "\r\n";
    std::uint8_t m_replyTerminator = '\n';

protected:
    // Builds start, address, `payload` and end in the transmit buffer, with `trailer` also
    // the check byte, 7F and 00; clears the receive queue and writes the frame (the trailer as
    // a second piece). Returns the frame, or null (m_lastError 2 when it cannot be framed, 6
    // when a write failed).
    const std::uint8_t* SendFrame(std::span<const std::uint8_t> payload, bool trailer);
    // Skips bytes up to the start byte, then reads up to the terminator (at most `max` bytes)
    // into the receive buffer after the start byte; with `trailer` two more bytes follow.
    // Returns the CommStatus; `count` is the number of bytes after the start byte, the
    // terminator included, the trailer not.
    int ReadFrame(int max, bool trailer, int& count);
    // Classifies a reply text: "NO" and a number is a rejection, anything else the answer.
    int Classify(std::string_view text, std::string& out);
    // The command text of the last send, which its reply must repeat.
    const std::string& LastCommand() const { return m_lastCommand; }
    void SetLastCommand(std::string_view text) { m_lastCommand.assign(text); }
    // The reply's bytes after the start byte.
    const std::uint8_t* Body() const { return m_rx.data() + 1; }

private:
    ByteWriter m_frame;
    std::array<std::uint8_t, kTxBufferSize> m_tx{};
    std::size_t m_frameLength = 0;
    std::array<std::uint8_t, 1 + kMaxReply + 2> m_rx{};
    std::string m_lastCommand;
};

} // namespace velquist
