#pragma once

#include <optional>
#include <string>

namespace velquist {

class CTarn3Doc;
class ComProtocol;
class DocumentOptions;
class PortRegistry;

// Makes sure of a configuration document's controller before an exchange: the port is open,
// something answers at the base address, the answer is not the line's own echo, which
// firmware is online and whether it accepts programming. Also the document's single command,
// the end of programming and the meter count.
class DeviceConnection {
public:
    DeviceConnection(CTarn3Doc& doc, PortRegistry& ports) : m_doc(doc), m_ports(ports) {}

    // The new connection state (0, 1, 2 or 4). `quick` skips the programming test.
    int Identify(bool quick);
    // Whether the last identification's programming test was accepted: the controller is
    // then in program mode until EndProgramming.
    bool ProgrammingTestAccepted() const { return m_testAccepted; }
    // The revision the firmware signature stands for, or -1 when unknown or not answered.
    float QueryRevision();
    // Sends one command (to the port's address as the last exchange left it, or to
    // `address`) and returns the reply text; a rejection gives "         NOxx" so that the
    // value read from the eleventh character is "Oxx"; nothing on a failure, after the port's
    // error box.
    std::optional<std::string> SendCommand(const std::string& text);
    std::optional<std::string> SendCommand(const std::string& text, int address);
    // "LO" to the base address; true when accepted (and when there is no port at all).
    bool EndProgramming();
    // A controller left in program mode (state 4) is released once its configuration is on
    // disk; false when the "LO" was refused or failed.
    bool EndProgrammingAfterSave();
    // Meters of one arm (0-based), or of all configured arms when `arm` is negative.
    int CountMeters(int arm);
    // The same, or nothing when a query failed (after the port's error box): a caller that
    // must not take a failure for an arm without meters.
    std::optional<int> QueryMeterCount(int arm);

    // The value part of a reply: it repeats the command and a blank ("PV CF 001 2"), so the
    // value starts at the eleventh character.
    static std::string ReplyValue(const std::string& reply);

    // The document's open port, or null.
    ComProtocol* Port() const;
    // Opens the document's port when needed and holds one reference on it; false when it
    // cannot be opened.
    bool EnsurePort();
    // Lets go of the document's reference on its port.
    void ReleasePort();

    // Applies options from the document's options dialog; when they change the port, the
    // base address or the protocol the document lets go of its port, opens the new one and
    // identifies the controller again (a port that cannot be opened leaves it unconnected).
    // Returns whether it reconnected.
    bool ApplyOptions(const DocumentOptions& options);

private:
    // Stores the document's connection state and returns it.
    int setState(int state);
    std::optional<std::string> valueOf(const std::string& command);

    CTarn3Doc& m_doc;
    PortRegistry& m_ports;
    bool m_testAccepted = false;
};

} // namespace velquist
