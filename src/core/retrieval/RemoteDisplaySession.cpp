/*
 * Holds a serial port for the remote display window and turns its refresh, key and end requests
 * into text exchanges with the controller. Open and Close pair with the registry through m_open;
 * exchange sends each request, with a direct send for the master address; display turns replies
 * into lines and leaves a message in m_problem when there are none. Requests made before Open, or
 * after the registry drops the port, report the port as not open.
 */
#include "retrieval/RemoteDisplaySession.h"

#include "comm/CommStatus.h"
#include "comm/ComProtocol.h"
#include "comm/PortRegistry.h"
#include "retrieval/DisplayMessage.h"
#include "text/Format.h"

#include <algorithm>

namespace velquist {

RemoteDisplaySession::~RemoteDisplaySession() { Close(); }

bool RemoteDisplaySession::Open()
{
    // Closing first releases any earlier opening, so calling Open twice does not hold the port
    // twice in the registry.
    Close();
    // Only a result of exactly 1 from OpenPort counts as open.
    m_open = m_ports.OpenPort(m_port, true, nullptr) == 1;
    m_problem = m_open ? "" : Format("Unable to open Com%d", m_port);
    // The window polls the display: a unit that does not answer must not hold it for the
    // line's whole time-out.
    if (ByteStream* stream = m_open ? port()->Stream() : nullptr)
        stream->SetReadTimeout(std::min(stream->ReadTimeout(), kReadTimeoutMs));
    return m_open;
}

// Asks the registry, so this is false when the port is gone even though m_open is still set.
bool RemoteDisplaySession::IsOpen() const { return port() != nullptr; }

ComProtocol* RemoteDisplaySession::port() const { return m_open ? m_ports.GetPort(m_port) : nullptr; }

void RemoteDisplaySession::Close()
{
    if (m_open)
        m_ports.ClosePort(m_port);
    m_open = false;
}

TextReply RemoteDisplaySession::exchange(int address, const std::string& request)
{
    ComProtocol* p = port();
    if (!p) {
        TextReply none;
        none.status = CommStatus::CannotOpen;
        m_problem = Format("Com%d is not open", m_port);
        return none;
    }
    if (address != DisplayMessage::kMasterAddress)
        return p->Exchange(address, request);
    // The remote display's own address 00, which no text command of the main program uses
    // (Exchange refuses it).
    TextReply reply;
    p->m_opts.address = 0;
    if (!p->SendCommand(request.c_str(), unsigned(request.size()))) {
        reply.status = p->m_lastError;
        return reply;
    }
    reply.sent = true;
    reply.status = p->ReceiveReply(reply.text);
    // The device error is kept only for a rejection and is 0 otherwise.
    reply.deviceError = reply.status == CommStatus::Rejected ? p->m_deviceError : 0;
    return reply;
}

std::optional<std::vector<std::string>> RemoteDisplaySession::display(int address, const std::string& request)
{
    const TextReply reply = exchange(address, request);
    if (reply.Rejected()) {
        // A device error of 5 shows as "NO05".
        m_problem = Format("The Tarnvale III refused the display request (NO%02u)", unsigned(reply.deviceError));
        return std::nullopt;
    }
    if (!reply.Accepted()) {
        // CannotOpen keeps the "not open" message exchange has just set.
        if (reply.status != CommStatus::CannotOpen)
            m_problem = reply.status == CommStatus::Timeout ? std::string("No answer from the Tarnvale III")
                                                            : std::string(CommStatus::Text(reply.status));
        return std::nullopt;
    }
    auto lines = DisplayMessage::ParseDisplay(reply.text, request);
    // Cleared on success so an older problem does not outlast a good display.
    m_problem = lines ? "" : "The Tarnvale III sent a display that cannot be read";
    return lines;
}

std::optional<std::vector<std::string>> RemoteDisplaySession::Refresh(int address)
{
    return display(address, DisplayMessage::kRefresh);
}

std::optional<std::vector<std::string>> RemoteDisplaySession::Press(int address, std::string_view key)
{
    // The key is checked before anything is sent, so an unknown key costs no exchange.
    if (!DisplayMessage::IsKey(key)) {
        m_problem = "No such key: " + std::string(key);
        return std::nullopt;
    }
    return display(address, DisplayMessage::KeyRequest(key));
}

bool RemoteDisplaySession::End(int address)
{
    const TextReply reply = exchange(address, DisplayMessage::kEnd);
    // Ending counts only when the controller echoes the end request's text back.
    return reply.Accepted() && reply.text == DisplayMessage::kEnd;
}

} // namespace velquist
