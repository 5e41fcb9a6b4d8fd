#include "retrieval/RemoteDisplayLaunch.h"

#include "comm/CommStatus.h"
#include "comm/MiniProtocol.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "platform/ProgramStarter.h"
#include "retrieval/CompanionCommandLine.h"
#include "text/Format.h"
#include "transfer/DeviceConnection.h"
#include "ui/Ui.h"

namespace velquist {

bool RemoteDisplayLaunch::controllerAnswers(bool quick)
{
    if (DeviceConnection(m_doc, m_ports).Identify(quick) >= CTarn3Doc::Identified)
        return true;
    m_doc.ui().MessageBox(kNotResponding);
    return false;
}

bool RemoteDisplayLaunch::isFourLineUnit()
{
    // No answer (or a refusal, whose fifth character is a blank) counts as a four-line unit.
    const auto answer = DeviceConnection(m_doc, m_ports).SendCommand("CF", m_doc.BaseAddress());
    return !(answer && answer->size() >= 5 && (*answer)[4] == '0');
}

MiniProtocol* RemoteDisplayLaunch::minicomputerPort()
{
    auto* port = m_doc.Protocol() == CTarn3Doc::Minicomputer
                     ? dynamic_cast<MiniProtocol*>(m_ports.GetPort(m_doc.Port()))
                     : nullptr;
    if (!port)
        m_doc.ui().MessageBox(kMinicomputerRequired);
    return port;
}

std::optional<std::string> RemoteDisplayLaunch::findCompanion(const char* name)
{
    // Looked up before the controller changes mode: without the companion nobody would take
    // the line.
    if (auto path = m_starter.Find(name))
        return path->string();
    m_doc.ui().MessageBox(Format("Cannot find the program %s beside Velquist or on the PATH.", name), MsgButtons::Ok,
                          MsgIcon::Error);
    return std::nullopt;
}

bool RemoteDisplayLaunch::sendModeRequest(MiniProtocol& port, const std::array<std::uint8_t, 7>& request)
{
    port.m_opts.address = static_cast<std::uint8_t>(m_doc.BaseAddress());
    if (!port.SendBinary(request.data(), unsigned(request.size()))) {
        port.ReportError(nullptr, MsgButtons::Ok);
        return false;
    }
    port.Flush();
    return true;
}

bool RemoteDisplayLaunch::handOver(const std::string& program, const std::string& commandLine)
{
    // Every user of the port lets go: the companion needs the device to itself. The next
    // exchange of any document opens it again through the registry.
    m_ports.ClosePort(m_doc.Port());
    m_doc.SetConnectionState(CTarn3Doc::NoController);
    m_doc.UpdateAllViews();
    if (!m_starter.Start(program, CompanionCommandLine::Arguments(commandLine))) {
        m_doc.ui().MessageBox(Format("Unable to start %s.\nChoose Try Online to take the line back.", program.c_str()),
                              MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    m_commandLine = commandLine;
    return true;
}

bool RemoteDisplayLaunch::OnRemoteDisplay()
{
    WaitCursor wait(m_doc.ui());
    if (!controllerAnswers(true))
        return false;
    const bool quad = isFourLineUnit();
    MiniProtocol* port = minicomputerPort();
    if (!port)
        return false;
    const auto program = findCompanion(CompanionCommandLine::kRemoteDisplayProgram);
    if (!program || !sendModeRequest(*port, kRemoteDisplayRequest))
        return false;
    // Its reply is not awaited: the companion clears the line before its first request.
    return handOver(*program, CompanionCommandLine::RemoteDisplay(m_doc.Port(), quad));
}

bool RemoteDisplayLaunch::OnInteractiveDisplay()
{
    WaitCursor wait(m_doc.ui());
    if (!controllerAnswers(true))
        return false;
    MiniProtocol* port = minicomputerPort();
    if (!port)
        return false;
    const auto program = findCompanion(CompanionCommandLine::kInteractiveDisplayProgram);
    if (!program || !sendModeRequest(*port, kInteractiveDisplayRequest))
        return false;
    std::vector<std::uint8_t> reply;
    if (port->ReceiveBinary(reply) == -CommStatus::Rejected) {
        if (port->m_deviceError == kStatusMmiInUse) {
            m_doc.ui().MessageBox(kMmiInUse);
            return false;
        }
        if (port->m_deviceError == kStatusNoStatusDisplay) {
            m_doc.ui().MessageBox(kStatusDisplayNeeded);
            return false;
        }
    }
    // Any other outcome goes on: the companion reports what it finds on the line.
    return handOver(*program, CompanionCommandLine::InteractiveDisplay(m_doc.Port(), m_doc.ArmAddresses()));
}

bool RemoteDisplayLaunch::OnTryOnline()
{
    WaitCursor wait(m_doc.ui());
    return controllerAnswers(false);
}

} // namespace velquist
