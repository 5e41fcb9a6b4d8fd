/*
 * Connects a Tarnvale III document to its port and controller, identifying what answers at the
 * base address and storing the result as the document's connection state. Identify drives the
 * flow: EnsurePort, the identify command, QueryRevision through the GP signature, then either a
 * quick stop or a write test deciding between Identified and Programmable. The document holds the
 * shared state (port, whether a reference is held, state, model), so EnsurePort and ReleasePort
 * stay paired through PortHeld. The command helpers and QueryMeterCount read values through the
 * same port.
 */
#include "transfer/DeviceConnection.h"

#include "Version.h"
#include "comm/CommStatus.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "document/DocumentOptions.h"
#include "text/Format.h"
#include "text/LeadingNumber.h"
#include "transfer/CommandText.h"
#include "transfer/FirmwareSignatures.h"
#include "ui/Ui.h"

#include <cmath>
#include <cstdio>

namespace velquist {

namespace {

constexpr const char* kIdentifyCommand = "PV SY 111";
// A reply's value starts at this offset; ReplyValue returns an empty string for anything shorter.
constexpr std::size_t kValueOffset = 10;

// The signature after "GP ": hexadecimal digits from the fourth character.
std::uint32_t parseSignature(const std::string& reply)
{
    // Skips blanks after the first three characters, then reads hex digits up to the first other
    // character. Example: "GP 1A2b" gives 0x1A2B; more than eight digits saturate to 0xFFFFFFFF.
    std::uint64_t v = 0;
    std::size_t i = 3;
    while (i < reply.size() && (reply[i] == ' ' || reply[i] == '\t'))
        ++i;
    for (; i < reply.size(); ++i) {
        const char c = reply[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
        if (digit < 0)
            break;
        // Clamping at 2^32 keeps the shift from overflowing the 64-bit accumulator however many
        // digits follow.
        v = std::min<std::uint64_t>((v << 4) | std::uint64_t(digit), 0xFFFFFFFFull + 1);
    }
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : std::uint32_t(v);
}

} // namespace

int DeviceConnection::setState(int state)
{
    m_doc.SetConnectionState(CTarn3Doc::State(state));
    return state;
}

std::string DeviceConnection::ReplyValue(const std::string& reply)
{
    return reply.size() > kValueOffset ? reply.substr(kValueOffset) : std::string();
}

ComProtocol* DeviceConnection::Port() const { return m_ports.GetPort(m_doc.Port()); }

bool DeviceConnection::EnsurePort()
{
    if (!Port() && !m_ports.OpenPort(m_doc.Port(), m_doc.Protocol() == CTarn3Doc::Minicomputer, nullptr))
        return false;
    // PortHeld keeps the document to one registry reference however often EnsurePort runs;
    // ReleasePort drops it.
    if (!m_doc.PortHeld()) {
        m_ports.AddPortRef(m_doc.Port());
        m_doc.SetPortHeld(true);
    }
    return true;
}

void DeviceConnection::ReleasePort()
{
    if (m_doc.PortHeld()) {
        m_ports.ReleasePort(m_doc.Port());
        m_doc.SetPortHeld(false);
    }
}

bool DeviceConnection::ApplyOptions(const DocumentOptions& options)
{
    // The first callback releases the port; the second reopens it and identifies again, falling
    // back to NoPort when the open fails.
    return options.Apply(
        m_doc, [this] { ReleasePort(); },
        [this] {
            if (m_ports.OpenPort(m_doc.Port(), m_doc.Protocol() == CTarn3Doc::Minicomputer, nullptr))
                Identify(false);
            else
                m_doc.SetConnectionState(CTarn3Doc::NoPort);
        });
}

int DeviceConnection::Identify(bool quick)
{
    // Cleared first so a failed or quick identification never leaves an earlier test result
    // standing.
    m_testAccepted = false;
    Ui& ui = m_doc.ui();
    if (m_doc.Port() == 0)
        return setState(CTarn3Doc::NoPort);
    if (!EnsurePort())
        return setState(CTarn3Doc::NoPort);
    ComProtocol* port = Port();

    if (port->m_opts.protocolType != m_doc.Protocol())
        ui.MessageBox("Protocol settings for this document do not match port configuration\nChoose \"Options|Options "
                      "for this Tarnvale III\" and select the desired protocol");

    const TextReply answer = port->Exchange(m_doc.BaseAddress(), kIdentifyCommand);
    if (!answer.sent)
        return setState(CTarn3Doc::NoController);
    const std::string& reply = answer.text;
    if (answer.Accepted()) {
        // A reply identical to the command is its own echo, not a controller.
        if (reply == kIdentifyCommand) {
            ui.MessageBox(
                "Response invalid - echo detected. \nCheck wiring, port selection (is port attached to a modem?)");
            return setState(CTarn3Doc::NoController);
        }
        // The revision is checked only until the document reaches Identified, so repeated calls do
        // not repeat the messages.
        if (m_doc.ConnectionState() < CTarn3Doc::Identified) {
            const float revision = QueryRevision();
            if (revision < 0)
                ui.MessageBox("Velquist does not recognize the Tarnvale III revision. \nVerify Velquist is the current "
                              "version (Check Help|About)");
            else if (std::fabs(revision - kProgramRevision) > 0.001f)
                ui.MessageBox(Format("The Tarnvale III online is an older revision (Rev %.2f). \nNot all Rev %.2f "
                                     "program codes may be supported.",
                                     double(revision), double(kProgramRevision)));
        }
        if (quick) {
            // Quick mode keeps a higher state already reached: Programmable stays Programmable.
            m_doc.SetConnectionState(std::max(m_doc.ConnectionState(), CTarn3Doc::Identified));
            return CTarn3Doc::Identified;
        }
        // Write back the first character of the value just read: a harmless programming test.
        std::string test = reply;
        // Example: a reply "PV SY 111 X..." becomes "PC SY 111 X", its first 11 characters,
        // programming the same code with the value's first character.
        if (test.size() > 1)
            test[1] = 'C';
        test = test.substr(0, 11);
        m_testAccepted = port->Exchange(m_doc.BaseAddress(), test).Accepted();
        return setState(m_testAccepted ? CTarn3Doc::Programmable : CTarn3Doc::Identified);
    }
    if (answer.Rejected()) {
        // Something answers but refuses the controller's own code: a display terminal or an
        // unknown device.
        const float revision = QueryRevision();
        // Revisions below 10.02 get the unsupported message, others the database-only one; either
        // way the state becomes Programmable.
        if (revision >= 0)
            ui.MessageBox(Format(revision < 10.02f
                                     ? "The Velquist recognizes the addressed device as an MMI (Rev %.2f.) \nThis MMI "
                                       "revision is not supported by Velquist."
                                     : "The Velquist recognizes the addressed device as an MMI (Rev %.2f.) \nVelquist "
                                       "programming is limited to transmitting driver database information only.",
                                 double(revision)));
        else
            ui.MessageBox("Velquist does not recognize the device online. \nVerify Velquist is the current version "
                          "(Check Help|About)");
        return setState(CTarn3Doc::Programmable);
    }
    return setState(CTarn3Doc::NoController);
}

// Returns -1 without a port, when GP fails, or when the signature matches neither table; a match
// also sets the model and refreshes the views.
float DeviceConnection::QueryRevision()
{
    ComProtocol* port = Port();
    if (!port)
        return -1.0f;
    const TextReply reply = port->Exchange(m_doc.BaseAddress(), "GP");
    if (!reply.Accepted())
        return -1.0f;
    const std::uint32_t signature = parseSignature(reply.text);
    if (auto revision = FirmwareSignatures::ControllerRevision(signature)) {
        m_doc.SetModel(CTarn3Doc::kControllerModel);
        m_doc.UpdateAllViews();
        return *revision;
    }
    if (auto revision = FirmwareSignatures::DisplayTerminalRevision(signature)) {
        m_doc.SetModel(CTarn3Doc::kDisplayTerminalModel); // no arms to show
        m_doc.UpdateAllViews();
        return *revision;
    }
    return -1.0f;
}

std::optional<std::string> DeviceConnection::SendCommand(const std::string& text)
{
    ComProtocol* port = Port();
    return port ? SendCommand(text, port->m_opts.address) : std::nullopt;
}

std::optional<std::string> DeviceConnection::SendCommand(const std::string& text, int address)
{
    ComProtocol* port = Port();
    if (!port)
        return std::nullopt;
    const TextReply reply = port->Exchange(address, text);
    if (reply.Accepted())
        return reply.text;
    // A rejection comes back as text ending in NO and the two-digit device error, e.g. error 7
    // gives "NO07".
    if (reply.Rejected())
        return Format("         NO%02u", unsigned(reply.deviceError));
    port->ReportError(nullptr, MsgButtons::OkCancel);
    return std::nullopt;
}

bool DeviceConnection::EndProgramming()
{
    // Without a port number, or when the port cannot be opened, the state drops to NoController
    // and the call reports true.
    if (m_doc.Port() == 0) {
        m_doc.SetConnectionState(CTarn3Doc::NoController);
        return true;
    }
    if (!EnsurePort()) {
        m_doc.SetConnectionState(CTarn3Doc::NoController);
        return true;
    }
    return Port()->Exchange(m_doc.BaseAddress(), "LO").Accepted();
}

bool DeviceConnection::EndProgrammingAfterSave()
{
    // Sends "LO" only when the document is Programmable; any other state counts as success.
    return m_doc.ConnectionState() != CTarn3Doc::Programmable || EndProgramming();
}

std::optional<std::string> DeviceConnection::valueOf(const std::string& command)
{
    auto reply = SendCommand(command, m_doc.BaseAddress());
    if (!reply)
        return std::nullopt;
    return ReplyValue(*reply);
}

int DeviceConnection::CountMeters(int arm) { return QueryMeterCount(arm).value_or(0); }

std::optional<int> DeviceConnection::QueryMeterCount(int arm)
{
    // Identifies only when no port is open yet; failing to reach Identified gives no count.
    if (!Port() && Identify(false) < CTarn3Doc::Identified)
        return std::nullopt;
    auto configured = valueOf("PV CF 001");
    if (!configured)
        return std::nullopt;
    const int n = LeadingNumber::ToInt(*configured);
    int first = 0, last = 0; // arms first..last-1
    // arm < 0 counts arms 0..n-1, at least one; an arm outside that range counts 0. Example: n =
    // 3, arm = 1 reads CF 004 and, unless its value starts with 0, CF 005.
    if (arm < 0) {
        last = std::max(n, 1);
    } else if (arm < n) {
        first = arm;
        last = arm + 1;
    }
    int meters = 0;
    for (int i = first; i < last; ++i) {
        auto type = valueOf(CommandText::ReadValue("CF", 2 + 2 * i));
        if (!type)
            return std::nullopt;
        // A type starting with '0' counts as one meter; otherwise the count's first digit is
        // added, so "4" adds 4 and a non-digit adds nothing.
        if (!type->empty() && (*type)[0] == '0') {
            meters += 1;
            continue;
        }
        auto count = valueOf(CommandText::ReadValue("CF", 3 + 2 * i));
        if (!count)
            return std::nullopt;
        if (!count->empty() && (*count)[0] >= '0' && (*count)[0] <= '9')
            meters += (*count)[0] - '0';
    }
    return meters;
}

} // namespace velquist
