#include "PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace velquist::sim {

PseudoTerminal::~PseudoTerminal()
{
    if (m_keepOpen >= 0)
        ::close(m_keepOpen);
    if (m_master >= 0)
        ::close(m_master);
}

bool PseudoTerminal::Open(std::string& error)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    const char* name = ::ptsname(m_master);
    if (!name) {
        error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    m_path = name;
    // Keep the device side open ourselves: without it the master reads EIO whenever the
    // program under test has the port closed.
    m_keepOpen = ::open(m_path.c_str(), O_RDWR | O_NOCTTY);
    if (m_keepOpen >= 0) {
        termios t{};
        if (::tcgetattr(m_keepOpen, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_keepOpen, TCSANOW, &t);
        }
    }
    int flags = ::fcntl(m_master, F_GETFL);
    ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
    return true;
}

} // namespace velquist::sim
