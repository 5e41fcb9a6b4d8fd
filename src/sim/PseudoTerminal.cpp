/*
 * Creates the pseudo-terminal pair for the simulated line. Open sets up the master end that the
 * simulator reads and writes, and keeps a handle on the device end so the line stays usable
 * between the program's opens. BaudRate reads the speed the program set on that shared line.
 */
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
    // Closes each handle Open obtained, including a master kept after a failed grantpt or
    // unlockpt.
    if (m_keepOpen >= 0)
        ::close(m_keepOpen);
    if (m_master >= 0)
        ::close(m_master);
}

int PseudoTerminal::BaudRate() const
{
    // Both ends share one set of line settings, so either descriptor shows the program's.
    termios t{};
    const int fd = m_keepOpen >= 0 ? m_keepOpen : m_master;
    if (fd < 0 || ::tcgetattr(fd, &t) != 0)
        return 0;
    // Speeds missing from this table map to 0, the same as an unreadable line.
    static constexpr struct {
        speed_t code;
        int rate;
    } kRates[] = {
        {B50, 50},     {B75, 75},       {B110, 110},     {B134, 134},     {B150, 150},       {B200, 200},
        {B300, 300},   {B600, 600},     {B1200, 1200},   {B1800, 1800},   {B2400, 2400},     {B4800, 4800},
        {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
    };
    const speed_t speed = ::cfgetospeed(&t);
    for (const auto& r : kRates) {
        if (r.code == speed)
            return r.rate;
    }
    return 0;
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
    // Failing to open the device side is not an error, and Open still succeeds without the extra
    // handle; raw mode keeps echo and line editing from altering the bytes.
    if (m_keepOpen >= 0) {
        termios t{};
        if (::tcgetattr(m_keepOpen, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_keepOpen, TCSANOW, &t);
        }
    }
    // Non-blocking, so a read on the master returns at once when the program has sent nothing.
    int flags = ::fcntl(m_master, F_GETFL);
    ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
    return true;
}

} // namespace velquist::sim
