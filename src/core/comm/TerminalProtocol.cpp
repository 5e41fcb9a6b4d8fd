#include "comm/TerminalProtocol.h"

#include "comm/CommStatus.h"
#include "comm/Lrc.h"

#include <cstring>
#include <limits>

namespace velquist {

TerminalProtocol::TerminalProtocol(int port, const Dcb& dcb, std::int32_t protocolType,
                                   std::unique_ptr<ByteStream> stream, Ui& ui)
    : TV3Protocol(port, dcb, protocolType, std::move(stream), ui)
{
}

std::size_t TerminalProtocol::WriteFrame(std::span<const std::uint8_t> payload)
{
    m_frameLength = 0;
    const std::size_t length = m_startString.size() + 2 + payload.size() + m_endString.size();
    // Two address digits and room for the trailer a Minicomputer frame adds.
    if (m_opts.address > 99 || length + 3 > m_tx.size()) {
        m_lastError = CommStatus::TransmitError;
        return 0;
    }
    PurgeReceive();
    std::uint8_t* p = m_tx.data();
    p = std::copy(m_startString.begin(), m_startString.end(), p);
    *p++ = static_cast<std::uint8_t>('0' + m_opts.address / 10);
    *p++ = static_cast<std::uint8_t>('0' + m_opts.address % 10);
    p = std::copy(payload.begin(), payload.end(), p);
    std::copy(m_endString.begin(), m_endString.end(), p);
    if (Write(m_tx.data(), static_cast<unsigned>(length)) != length)
        return 0;
    m_frameLength = length;
    return length;
}

bool TerminalProtocol::WriteTrailer(std::size_t frameLength)
{
    // The check covers everything after the start byte, the end byte included. The zero that
    // ends the frame goes out on the line too: the controller expects three trailer bytes.
    m_tx[frameLength] = ComputeLrc(m_tx.data() + 1, frameLength - 1);
    m_tx[frameLength + 1] = 0x7F;
    m_tx[frameLength + 2] = 0x00;
    if (Write(m_tx.data() + frameLength, 3) != 3) {
        m_frameLength = 0;
        return false;
    }
    m_frameLength = frameLength + 3;
    return true;
}

const std::uint8_t* TerminalProtocol::SendCommand(const char* text, unsigned len)
{
    if (m_state < 1)
        return nullptr;
    if (len == 0)
        len = static_cast<unsigned>(std::strlen(text));
    if (len > kMaxCommandLength) {
        m_lastError = CommStatus::TransmitError;
        return nullptr;
    }
    if (WriteFrame({reinterpret_cast<const std::uint8_t*>(text), len}) == 0)
        return nullptr;
    return m_tx.data();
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
    int count = 0;
    if (int status = ReadFrame(kMaxReply, false, count); status != CommStatus::Ok)
        return status;
    // The text ends at the last CR; before it come the two digits of the answering address,
    // which are not compared.
    const std::uint8_t* body = Body();
    int cr = count - 1;
    while (cr >= 0 && body[cr] != '\r')
        --cr;
    if (cr < 2) {
        m_lastError = CommStatus::ProtocolError;
        return m_lastError;
    }
    return Classify({reinterpret_cast<const char*>(body) + 2, static_cast<std::size_t>(cr - 2)}, out);
}

} // namespace velquist
