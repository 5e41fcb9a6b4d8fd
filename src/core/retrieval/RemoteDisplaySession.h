#pragma once

#include "comm/TextReply.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

class ComProtocol;
class PortRegistry;

// A companion display program's side of the line: it opens the COM port it was given (the
// device and line settings the settings file names for that number, in the Minicomputer
// protocol), asks for the display, sends key presses and ends the session (DisplayMessage).
// A failed exchange is not shown as a message box: the window shows LastProblem() and keeps
// polling.
class RemoteDisplaySession {
public:
    // The longest wait for each byte of a reply.
    static constexpr int kReadTimeoutMs = 400;

    RemoteDisplaySession(PortRegistry& ports, int port) : m_ports(ports), m_port(port) {}
    ~RemoteDisplaySession();
    RemoteDisplaySession(const RemoteDisplaySession&) = delete;
    RemoteDisplaySession& operator=(const RemoteDisplaySession&) = delete;

    // Opens the port (the registry shows why when it cannot).
    bool Open();
    bool IsOpen() const;
    // The display of the unit at `address` (DisplayMessage::kMasterAddress for the remote
    // display), or nothing.
    std::optional<std::vector<std::string>> Refresh(int address);
    // Presses a key; the display after it, or nothing.
    std::optional<std::vector<std::string>> Press(int address, std::string_view key);
    // Tells the unit that the session is over; true when it acknowledged.
    bool End(int address);
    // Lets go of the port, so that the main program can open it again.
    void Close();

    // Why the last exchange gave nothing ("No answer from the Tarnvale III", ...); empty after
    // a good one.
    const std::string& LastProblem() const { return m_problem; }

private:
    ComProtocol* port() const;
    TextReply exchange(int address, const std::string& request);
    std::optional<std::vector<std::string>> display(int address, const std::string& request);

    PortRegistry& m_ports;
    int m_port;
    bool m_open = false;
    std::string m_problem;
};

} // namespace velquist
