#pragma once

#include <string>

namespace velquist::sim {

// The controller's end of a pseudo-terminal: the program under test opens the other end
// (the path) as if it were a serial device.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Opens a new pseudo-terminal in raw mode; false with `error` set on failure.
    bool Open(std::string& error);
    int fd() const { return m_master; }
    const std::string& path() const { return m_path; }
    // The baud rate the program has set on its end of the line, in bit/s; 0 when unknown.
    int BaudRate() const;

private:
    int m_master = -1;
    int m_keepOpen = -1; // our own handle on the device side, so the line survives the
        // program under test closing and reopening it
    std::string m_path;
};

} // namespace velquist::sim
