/*
 * Sends and receives Minicomputer frames using the Terminal protocol's machinery, for both text
 * commands and escaped binary messages. Each send records what its reply must repeat: the command
 * text, or up to five head bytes of a binary request. Each receive loop reads a frame, verifies
 * its check byte, skips up to eight replies that answer something else, and then classifies the
 * matching one. A binary reply carries a status word after the echoed head, kept in m_deviceError
 * for AwaitBinaryReply and the error box.
 */
#include "comm/MiniProtocol.h"

#include "bytes/ByteReader.h"
#include "comm/BinaryEscape.h"
#include "comm/CommStatus.h"
#include "comm/Lrc.h"

#include <algorithm>
#include <cstring>

namespace velquist {

// Replaces the Terminal framing: frames start with STX and end with ETX, and ReadFrame stops each
// reply at ETX.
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
    SetLastCommand({text, len});
    return SendFrame({reinterpret_cast<const std::uint8_t*>(text), len}, true);
}

const std::uint8_t* MiniProtocol::SendBinary(const std::uint8_t* data, unsigned len)
{
    if (m_state < 1)
        return nullptr;
    // Escaping can double each byte, so 1024 payload bytes stay within the 2048-byte limit that
    // SendFrame enforces.
    if (len > kMaxBinaryPayload) {
        m_lastError = CommStatus::TransmitError;
        return nullptr;
    }
    // A request shorter than five bytes keeps only its own bytes, and only those are compared
    // against reply heads.
    m_requestHead.assign(data, data + std::min<std::size_t>(len, kEchoedHead));
    m_escaped.clear();
    BinaryEscape::Escape({data, len}, m_escaped);
    return SendFrame(m_escaped, true);
}

int MiniProtocol::CheckFrame(int count)
{
    // Bytes after STX: two address digits ... ETX, then the check byte and one more (7F from
    // the controller, not examined).
    const std::uint8_t* body = Body();
    // count covers the two address digits, the text and ETX; body[count] is the check byte after
    // ETX, computed over the same bytes SendFrame covers. The shortest accepted frame is 3 bytes:
    // the address digits and ETX with no text.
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
    BeginReply();
    for (int skipped = 0;; ++skipped) {
        int count = 0;
        if (int status = ReadFrame(kMaxReply, true, count); status != CommStatus::Ok)
            return status;
        if (int status = CheckFrame(count); status != CommStatus::Ok)
            return status;
        // The text lies between the address digits and ETX: a count of 5 for "01AB" plus ETX gives
        // the 2 bytes "AB".
        const std::string_view text(reinterpret_cast<const char*>(Body()) + 2, static_cast<std::size_t>(count - 3));
        if (Answers(text, LastCommand()))
            return Classify(text, out);
        // A late reply to an earlier command: skip it and wait for this command's own.
        if (skipped == kMaxSkippedReplies) {
            // Reached on the ninth frame that does not match, so eight late replies are skipped
            // before the receive fails.
            m_lastError = CommStatus::ProtocolError;
            return m_lastError;
        }
        BeginReply();
    }
}

BinaryReply MiniProtocol::ExchangeBinary(int address, std::span<const std::uint8_t> request)
{
    BinaryReply reply;
    if (!ValidAddress(address)) {
        m_lastError = reply.status = CommStatus::TransmitError;
        return reply;
    }
    m_opts.address = static_cast<std::uint8_t>(address);
    if (!SendBinary(request.data(), static_cast<unsigned>(request.size()))) {
        // A port that is not open reports CannotOpen; otherwise the status is the failure that
        // SendBinary or SendFrame recorded.
        reply.status = m_state < 1 ? CommStatus::CannotOpen : m_lastError;
        return reply;
    }
    return AwaitBinaryReply();
}

BinaryReply MiniProtocol::AwaitBinaryReply()
{
    BinaryReply reply;
    reply.sent = true;
    std::vector<std::uint8_t> payload;
    const int n = ReceiveBinary(payload);
    // ReceiveBinary returns failures negated, so -8 becomes status 8 (Rejected); a rejected reply
    // still passes its status word and data to the caller.
    reply.status = n < 0 ? -n : CommStatus::Ok;
    if (n >= 0 || reply.status == CommStatus::Rejected) {
        reply.deviceStatus = static_cast<std::uint16_t>(m_deviceError);
        // Data starts after the five echoed bytes and the two-byte status word, so a seven-byte
        // payload gives no data.
        if (payload.size() > kReplyDataOffset)
            reply.data.assign(payload.begin() + kReplyDataOffset, payload.end());
    }
    return reply;
}

MiniProtocol* MiniProtocol::ForBinary(ComProtocol* port, Ui& ui)
{
    if (!port)
        return nullptr;
    // Both the protocol number and the object's real type must be Minicomputer; either failure
    // shows the same message.
    auto* mini = port->m_opts.protocolType == kMinicomputer ? dynamic_cast<MiniProtocol*>(port) : nullptr;
    if (!mini) {
        ui.MessageBox("Minicomputer Mode Required for this function");
        return nullptr;
    }
    if (mini->m_opts.dataBits != 8) {
        ui.MessageBox("An 8-Bit Data Protocol Required for this function");
        return nullptr;
    }
    return mini;
}

int MiniProtocol::ReceiveBinary(std::vector<std::uint8_t>& out)
{
    if (m_state < 1)
        return -m_lastError;
    BeginReply();
    std::vector<std::uint8_t> payload;
    for (int skipped = 0;; ++skipped) {
        int count = 0;
        if (int status = ReadFrame(kMaxBinaryReply, true, count); status != CommStatus::Ok)
            return -status;
        if (int status = CheckFrame(count); status != CommStatus::Ok)
            return -status;
        payload.clear();
        BinaryEscape::Unescape({Body() + 2, static_cast<std::size_t>(count - 3)}, payload);
        // A short payload is not skipped: it leaves the loop and then fails the status-word read
        // below with a protocol error.
        if (payload.size() < kEchoedHead) // too short to name its request or carry a status
            break;
        if (std::equal(m_requestHead.begin(), m_requestHead.end(), payload.begin()))
            break;
        // Not the answer to this request: a late one to an earlier request, or a text reply.
        if (skipped == kMaxSkippedReplies) {
            m_lastError = CommStatus::ProtocolError;
            return -m_lastError;
        }
        BeginReply();
    }
    out = std::move(payload);
    // Every reply echoes the 5-byte request head and then carries its status word; a reply
    // too short to hold one cannot be judged.
    ByteReader reply(out);
    std::uint16_t status = 0;
    if (!reply.skip(kEchoedHead) || !reply.u16be(status)) {
        m_lastError = CommStatus::ProtocolError;
        return -m_lastError;
    }
    m_deviceError = status;
    // For example 8006 hex (kBadCrc) gives -8; a word below 8000 hex returns the whole payload
    // length, head and status included.
    if (m_deviceError >= 0x8000) {
        m_lastError = CommStatus::Rejected;
        return -m_lastError;
    }
    m_lastError = CommStatus::Ok;
    return static_cast<int>(out.size());
}

} // namespace velquist
