#include "comm/TerminalProtocol.h"

#include "bytes/ByteWriter.h"
#include "comm/CommStatus.h"
#include "comm/Lrc.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace velquist {

TerminalProtocol::TerminalProtocol(int port, const Dcb& dcb, std::int32_t protocolType,
                                   std::unique_ptr<ByteStream> stream, Ui& ui)
    : TV3Protocol(port, dcb, protocolType, std::move(stream), ui)
{
}

const std::uint8_t* TerminalProtocol::SendFrame(std::span<const std::uint8_t> payload, bool trailer)
{
    m_frameLength = 0;
    if (m_opts.address > 99 || payload.size() > kMaxCommandLength) {
        m_lastError = CommStatus::TransmitError;
        return nullptr;
    }
    // One buffer for every frame, and the frame goes out in one write: a receiver on the other
    // end wakes once per request.
    ByteWriter& frame = m_frame;
    frame.clear();
    frame.chars(m_startString);
    frame.u8(static_cast<std::uint8_t>('0' + m_opts.address / 10));
    frame.u8(static_cast<std::uint8_t>('0' + m_opts.address % 10));
    frame.bytes(payload);
    frame.chars(m_endString);
    const std::size_t body = frame.size();
    if (trailer) {
        // The check covers everything after the start byte, the end byte included. The zero
        // that ends the frame goes out on the line too: the controller expects three bytes.
        frame.u8(ComputeLrc(frame.data().data() + 1, body - 1));
        frame.u8(0x7F);
        frame.u8(0x00);
    }
    if (frame.size() > m_tx.size()) {
        m_lastError = CommStatus::TransmitError;
        return nullptr;
    }
    std::copy(frame.data().begin(), frame.data().end(), m_tx.begin());

    BeginCommand();
    PurgeReceive();
    if (Write(m_tx.data(), static_cast<unsigned>(frame.size())) != frame.size())
        return nullptr;
    m_frameLength = frame.size();
    return m_tx.data();
}

const std::uint8_t* TerminalProtocol::SendCommand(const char* text, unsigned len)
{
    if (m_state < 1)
        return nullptr;
    if (len == 0)
        len = static_cast<unsigned>(std::strlen(text));
    SetLastCommand({text, len});
    return SendFrame({reinterpret_cast<const std::uint8_t*>(text), len}, false);
}

int TerminalProtocol::ReadFrame(int max, bool trailer, int& count)
{
    const auto start = static_cast<std::uint8_t>(m_startString.empty() ? 0 : m_startString[0]);
    do {
        if (Read(&m_rx[0], 1, -1) != 1)
            return m_lastError;
    } while (m_rx[0] != start);
    count = Read(&m_rx[1], max, m_replyTerminator);
    if (count == 0)
        return m_lastError;
    if (trailer && Read(&m_rx[1 + count], 2, -1) != 2)
        return m_lastError;
    return CommStatus::Ok;
}

bool TerminalProtocol::Answers(std::string_view reply, std::string_view command)
{
    reply = reply.substr(0, reply.find('\0'));
    if (reply.starts_with("NO") && (reply.size() == 2 || (reply[2] >= '0' && reply[2] <= '9')))
        return true;
    return command.empty() || reply.starts_with(command);
}

int TerminalProtocol::Classify(std::string_view text, std::string& out)
{
    // The reply is a C string on the controller's side: it ends at a zero byte.
    text = text.substr(0, text.find('\0'));
    if (text.starts_with("NO")) {
        std::uint32_t number = 0;
        for (char c : text.substr(2)) {
            if (c < '0' || c > '9')
                break;
            number = number > (std::numeric_limits<std::uint32_t>::max() - 9) / 10
                         ? std::numeric_limits<std::uint32_t>::max()
                         : number * 10 + static_cast<std::uint32_t>(c - '0');
        }
        m_deviceError = number;
        m_lastError = CommStatus::Rejected;
        return m_lastError;
    }
    out.assign(text);
    m_lastError = CommStatus::Ok;
    return m_lastError;
}

int TerminalProtocol::ReceiveReply(std::string& out)
{
    if (m_state < 1)
        return m_lastError;
    BeginReply();
    for (int skipped = 0;; ++skipped) {
        int count = 0;
        if (int status = ReadFrame(kMaxReply, false, count); status != CommStatus::Ok)
            return status;
        // The text ends at the last CR; before it come the two digits of the answering
        // address, which are not compared.
        const std::uint8_t* body = Body();
        int cr = count - 1;
        while (cr >= 0 && body[cr] != '\r')
            --cr;
        if (cr < 2) {
            m_lastError = CommStatus::ProtocolError;
            return m_lastError;
        }
        const std::string_view text(reinterpret_cast<const char*>(body) + 2, static_cast<std::size_t>(cr - 2));
        if (Answers(text, LastCommand()))
            return Classify(text, out);
        // A late reply to an earlier command: skip it and wait for this command's own.
        if (skipped == kMaxSkippedReplies) {
            m_lastError = CommStatus::ProtocolError;
            return m_lastError;
        }
        BeginReply();
    }
}

} // namespace velquist
