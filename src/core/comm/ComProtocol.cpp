/*
 * Builds the text exchange on the derived class's SendCommand and ReceiveReply, turning their
 * status codes into a TextReply.
 */
#include "comm/ComProtocol.h"

namespace velquist {

ComProtocol::ComProtocol(int port, const Dcb& dcb, std::int32_t protocolType, std::unique_ptr<ByteStream> stream,
                         Ui& ui)
    : ComPort(port, dcb, std::move(stream), ui)
{
    m_opts.address = 1;
    m_opts.protocolType = protocolType;
}

TextReply ComProtocol::Exchange(int address, std::string_view command)
{
    TextReply reply;
    if (!ValidAddress(address)) {
        // Nothing goes on the line, so reply.sent stays false.
        m_lastError = reply.status = CommStatus::TransmitError;
        return reply;
    }
    m_opts.address = static_cast<std::uint8_t>(address);
    // A length of 0 means "up to the zero": an empty command must point at one.
    const char* text = command.empty() ? "" : command.data();
    if (!SendCommand(text, static_cast<unsigned>(command.size()))) {
        // A port that never opened reports CannotOpen (1); otherwise the failed send left
        // m_lastError at 2 or 6.
        reply.status = m_state < 1 ? CommStatus::CannotOpen : m_lastError;
        return reply;
    }
    reply.sent = true;
    reply.status = ReceiveReply(reply.text);
    // deviceError is copied only for a rejection; for any other status it stays 0 even when
    // m_deviceError holds an older number.
    if (reply.status == CommStatus::Rejected)
        reply.deviceError = m_deviceError;
    return reply;
}

TextReply ComProtocol::AwaitReply()
{
    TextReply reply;
    reply.sent = true;
    reply.status = ReceiveReply(reply.text);
    if (reply.status == CommStatus::Rejected)
        reply.deviceError = m_deviceError;
    return reply;
}

} // namespace velquist
