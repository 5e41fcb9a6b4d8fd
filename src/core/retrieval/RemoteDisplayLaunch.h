#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velquist {

class CTarn3Doc;
class MiniProtocol;
class PortRegistry;
class ProgramStarter;

// Hands a configuration's serial line over to a companion display program: the remote
// display (the controller's keypad and display on the computer) or the interactive display
// (the local keypad and display stay active). It checks the controller, puts it in the mode
// with one binary request, closes the port for every user, marks the document offline and
// starts the companion with the port and the addresses on its command line. The companion
// tells the main program when it has finished; the main program then runs the device check
// again (TryOnline), which opens the port once more.
class RemoteDisplayLaunch {
public:
    static constexpr const char* kNotResponding = "Tarnvale III not responding";
    static constexpr const char* kMinicomputerRequired = "Minicomputer mode required for this function";
    static constexpr const char* kMmiInUse = "Cannot activate interactive display if MMI is in use.";
    // The system's own wording.
    static constexpr const char* kStatusDisplayNeeded =
        "Cannot active interactive display unless System Status Display option selected in System 139.";
    // The interactive display's refusals (status words of its reply).
    static constexpr std::uint16_t kStatusMmiInUse = 0x800F;
    static constexpr std::uint16_t kStatusNoStatusDisplay = 0x801C;
    // The mode requests: "SV ", 04, the function, 46, FE.
    static constexpr std::array<std::uint8_t, 7> kRemoteDisplayRequest = {'S', 'V', ' ', 0x04, 0x16, 0x46, 0xFE};
    static constexpr std::array<std::uint8_t, 7> kInteractiveDisplayRequest = {'S', 'V', ' ', 0x04, 0x17, 0x46, 0xFE};

    RemoteDisplayLaunch(CTarn3Doc& doc, PortRegistry& ports, ProgramStarter& starter)
        : m_doc(doc), m_ports(ports), m_starter(starter)
    {
    }

    // True when the companion was started and the line is now its (the caller minimises the
    // main window); false after the message that says why not, the port left open.
    bool OnRemoteDisplay();
    bool OnInteractiveDisplay();
    // The device check (it opens the port when needed); false after "Tarnvale III not
    // responding".
    bool OnTryOnline();

    // The command line the last successful launch used (" MASTER COM1 QUAD", ...).
    const std::string& CommandLine() const { return m_commandLine; }

private:
    // The device check with the connection-only flag; false after the message.
    bool controllerAnswers(bool quick);
    // Whether the controller is a four-line unit: the fifth character of its "CF" answer.
    bool isFourLineUnit();
    // The port as a Minicomputer port; null after the message.
    MiniProtocol* minicomputerPort();
    // The companion's path; nothing after the message.
    std::optional<std::string> findCompanion(const char* name);
    // Sends the mode request to the base address and waits until it has left.
    bool sendModeRequest(MiniProtocol& port, const std::array<std::uint8_t, 7>& request);
    // Closes the port for every user, marks the document offline and starts the companion.
    bool handOver(const std::string& program, const std::string& commandLine);

    CTarn3Doc& m_doc;
    PortRegistry& m_ports;
    ProgramStarter& m_starter;
    std::string m_commandLine;
};

} // namespace velquist
