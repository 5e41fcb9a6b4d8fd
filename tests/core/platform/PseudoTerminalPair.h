/*
 * Gives a test both ends of a pseudo-terminal with no serial hardware. The controller descriptor
 * is opened in the constructor and closed by CloseMaster or the destructor, whichever comes first.
 * ok() is true only when both the descriptor and the other end's path were obtained. Copying is
 * deleted so that the descriptor is closed once.
 */
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace velquist::test {

// A pseudo-terminal whose controller end the test holds: the program under test opens
// path() as its serial device.
class PseudoTerminalPair {
public:
    PseudoTerminalPair()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // If any setup step fails, the constructor returns early with m_path empty, so ok() is
        // false; a descriptor that did open is still closed by the destructor.
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        if (const char* name = ::ptsname(m_master))
            m_path = name;
        termios t{};
        // Raw mode on the controller end, so bytes pass with no line editing, echo or newline
        // translation.
        if (::tcgetattr(m_master, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_master, TCSANOW, &t);
        }
    }
    ~PseudoTerminalPair() { CloseMaster(); }
    PseudoTerminalPair(const PseudoTerminalPair&) = delete;
    PseudoTerminalPair& operator=(const PseudoTerminalPair&) = delete;

    bool ok() const { return m_master >= 0 && !m_path.empty(); }
    int master() const { return m_master; }
    const std::string& path() const { return m_path; }
    void CloseMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        // Reset to -1 so that a later call, or the destructor, does not close the descriptor a
        // second time.
        m_master = -1;
    }

private:
    int m_master = -1;
    std::string m_path;
};

} // namespace velquist::test
