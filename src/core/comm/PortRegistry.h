#pragma once

#include "comm/ComProtocol.h"
#include "comm/Dcb.h"
#include "platform/ByteStream.h"
#include "platform/ProfileFile.h"
#include "ui/Ui.h"

#include <array>
#include <functional>
#include <memory>

namespace velquist {

// The open ports of the program by COM number (1..99), shared by every document that talks
// to a controller on that line. Documents never keep a port: they look it up here for each
// exchange and hold one user count while connected.
class PortRegistry {
public:
    static constexpr int kMaxPort = 99;
    // Gives the (not yet opened) stream for a COM number, or null.
    using StreamFactory = std::function<std::unique_ptr<ByteStream>(int comNumber)>;

    // Without a factory the ports are the serial devices of SerialStreamFactory on `settings`.
    PortRegistry(Ui& ui, ProfileFile settings, StreamFactory factory = {});
    ~PortRegistry();
    PortRegistry(const PortRegistry&) = delete;
    PortRegistry& operator=(const PortRegistry&) = delete;

    // The open port, or null.
    ComProtocol* GetPort(int n) const;
    // (Re)opens COM n in the Minicomputer or the Terminal protocol with `dcb`, or without one
    // with the line settings stored for the port in section "Comm" (default 38400,N,8,1).
    // Returns 1 when the port is open. An unusable stored setting returns 0 silently; a device
    // that cannot be opened says "Unable to open Com%d (device) - Not found or in use"
    // (PortOpenFailure). User counts
    // are not changed.
    int OpenPort(int n, bool useMinicomputer, const Dcb* dcb);
    // Adds a user to an open port: 1, or 0 when the port is not open.
    int AddPortRef(int n);
    // Drops a user; the last one closes the port: 1 when it was closed, else 0.
    int ReleasePort(int n);
    // Closes the port whatever its users (the line is handed to another program); they
    // reopen it with OpenPort when they need it again.
    void ClosePort(int n);
    int UserCount(int n) const;
    // Lets every port opened from now on end a pending read when the count grows (Ctrl+C).
    void SetInterruptCount(ComPort::InterruptCount count) { m_interrupts = std::move(count); }

private:
    static bool InRange(int n) { return n >= 1 && n <= kMaxPort; }

    Ui& m_ui;
    ProfileFile m_settings;
    StreamFactory m_factory;
    ComPort::InterruptCount m_interrupts;
    std::array<std::unique_ptr<ComProtocol>, kMaxPort + 1> m_ports;
    std::array<int, kMaxPort + 1> m_users{};
};

} // namespace velquist
