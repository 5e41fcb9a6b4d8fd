/*
 * Keeps one protocol object per COM number, with a user count beside it. OpenPort builds a
 * Minicomputer or Terminal port on a stream from the factory. Documents count themselves in with
 * AddPortRef and out with ReleasePort, and the last release destroys the port. ClosePort destroys
 * the port regardless and leaves the counts as they are.
 */
#include "comm/PortRegistry.h"

#include "comm/MiniProtocol.h"
#include "comm/ModeString.h"
#include "comm/PortOpenFailure.h"
#include "platform/SerialStreamFactory.h"

namespace velquist {

namespace {

constexpr std::size_t kMaxModeStringLength = 40;

} // namespace

PortRegistry::PortRegistry(Ui& ui, ProfileFile settings, StreamFactory factory)
    : m_ui(ui), m_settings(std::move(settings)), m_factory(std::move(factory))
{
    if (!m_factory)
        m_factory = SerialStreamFactory(m_settings);
}

PortRegistry::~PortRegistry() = default;

ComProtocol* PortRegistry::GetPort(int n) const { return InRange(n) ? m_ports[n].get() : nullptr; }

int PortRegistry::OpenPort(int n, bool useMinicomputer, const Dcb* dcb)
{
    if (!InRange(n))
        return 0;
    // The old port is closed first, so a reopen that fails leaves COM n closed.
    m_ports[n].reset();

    Dcb settings;
    if (!dcb) {
        const std::string key = "COM" + std::to_string(n);
        // For COM3 the key is "COM3", and the stored text is read up to 40 characters.
        const std::string mode = m_settings.GetString("Comm", key, ModeString::kDefault, kMaxModeStringLength);
        if (!ModeString::Parse(mode, settings))
            return 0;
        dcb = &settings;
    }

    auto stream = m_factory(n);
    std::unique_ptr<ComProtocol> port;
    if (useMinicomputer)
        port = std::make_unique<MiniProtocol>(n, *dcb, std::move(stream), m_ui);
    else
        port = std::make_unique<TerminalProtocol>(n, *dcb, ComProtocol::kTerminal, std::move(stream), m_ui);

    // The text is built from the stream before the port, which was given that stream, is
    // destroyed.
    if (port->m_state == 0) {
        const std::string text = PortOpenFailure::Text(n, port->Stream());
        port.reset();
        m_ui.MessageBox(text, MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    port->SetInterruptCount(m_interrupts);
    m_ports[n] = std::move(port);
    return 1;
}

int PortRegistry::AddPortRef(int n)
{
    if (!GetPort(n))
        return 0;
    ++m_users[n];
    return 1;
}

int PortRegistry::ReleasePort(int n)
{
    if (!InRange(n))
        return 0;
    // A release without a matching AddPortRef (a port opened but never counted) still ends
    // at zero users and closes, instead of counting below zero and never closing.
    if (m_users[n] > 0)
        --m_users[n];
    // When the last user leaves a port that ClosePort already closed, there is nothing left to
    // close, so 0 is returned.
    if (m_users[n] > 0 || !m_ports[n])
        return 0;
    m_ports[n].reset();
    return 1;
}

void PortRegistry::ClosePort(int n)
{
    if (InRange(n))
        m_ports[n].reset();
}

int PortRegistry::UserCount(int n) const { return InRange(n) ? m_users[n] : 0; }

} // namespace velquist
