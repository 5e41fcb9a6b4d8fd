#include "comm/MiniProtocol.h"

#include "bytes/ByteReader.h"
#include "comm/BinaryEscape.h"
#include "comm/CommStatus.h"
#include "comm/Lrc.h"

#include <cstring>

namespace velquist {

MiniProtocol::MiniProtocol(int port, const Dcb& dcb, std::unique_ptr<ByteStream> stream, Ui& ui)
    : TerminalProtocol(port, dcb, kMinicomputer, std::move(stream), ui)
{
    m_startString = std::string(1, static_cast<char>(kStx));
    m_endString = std::string(1, static_cast<char>(kEtx));
    m_replyTerminator = kEtx;
}

const std::uint8_t* MiniProtocol::SendCommand(const char* text, unsigned len)
{
    if (m_state < 1)
        return nullptr;
    if (len == 0)
        len = static_cast<unsigned>(std::strlen(text));
    return SendFrame({reinterpret_cast<const std::uint8_t*>(text), len}, true);
}

const std::uint8_t* MiniProtocol::SendBinary(const std::uint8_t* data, unsigned len)
{
    if (m_state < 1)
        return nullptr;
    if (len > kMaxBinaryPayload) {
        m_lastError = CommStatus::TransmitError;
        return nullptr;
    }
    m_escaped.clear();
    BinaryEscape::Escape({data, len}, m_escaped);
    return SendFrame(m_escaped, true);
}

int MiniProtocol::CheckFrame(int count)
{
    // Bytes after STX: two address digits ... ETX, then the check byte and one more (7F from
    // the controller, not examined).
    const std::uint8_t* body = Body();
    if (ComputeLrc(body, static_cast<std::size_t>(count)) != body[count] || count < 3) {
        m_lastError = CommStatus::ProtocolError;
        return m_lastError;
    }
    return CommStatus::Ok;
}

int MiniProtocol::ReceiveReply(std::string& out)
{
    if (m_state < 1)
        return m_lastError;
    int count = 0;
    if (int status = ReadFrame(kMaxReply, true, count); status != CommStatus::Ok)
        return status;
    if (int status = CheckFrame(count); status != CommStatus::Ok)
        return status;
    return Classify({reinterpret_cast<const char*>(Body()) + 2, static_cast<std::size_t>(count - 3)}, out);
}

int MiniProtocol::ReceiveBinary(std::vector<std::uint8_t>& out)
{
    if (m_state < 1)
        return -m_lastError;
    int count = 0;
    if (int status = ReadFrame(kMaxBinaryReply, true, count); status != CommStatus::Ok)
        return -status;
    if (int status = CheckFrame(count); status != CommStatus::Ok)
        return -status;
    out.clear();
    BinaryEscape::Unescape({Body() + 2, static_cast<std::size_t>(count - 3)}, out);
    // Every reply echoes the 5-byte request head and then carries its status word; a reply
    // too short to hold one cannot be judged.
    ByteReader reply(out);
    std::uint16_t status = 0;
    if (!reply.skip(5) || !reply.u16be(status)) {
        m_lastError = CommStatus::ProtocolError;
        return -m_lastError;
    }
    m_deviceError = status;
    if (m_deviceError >= 0x8000) {
        m_lastError = CommStatus::Rejected;
        return -m_lastError;
    }
    m_lastError = CommStatus::Ok;
    return static_cast<int>(out.size());
}

} // namespace velquist
