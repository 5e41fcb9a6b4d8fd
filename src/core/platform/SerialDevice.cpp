#include "platform/SerialDevice.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace velquist {

namespace {

using Clock = std::chrono::steady_clock;

bool SpeedFor(std::uint32_t rate, speed_t& speed)
{
    switch (rate) {
    case 600: speed = B600; return true;
    case 1200: speed = B1200; return true;
    case 2400: speed = B2400; return true;
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    default: return false;
    }
}

int MillisecondsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Time the line needs for `bytes` characters (start, up to 8 data, parity and stop bits: at
// most 11 bit times each, rounded up to 12).
int LineTimeMs(std::size_t bytes, std::uint32_t baudRate)
{
    return static_cast<int>(bytes * 12 * 1000 / (baudRate ? baudRate : 600)) + 1;
}

} // namespace

SerialDevice::~SerialDevice() { Close(); }

bool SerialDevice::Fail(int err)
{
    m_lastError = err ? err : EIO;
    return false;
}

ReadStatus SerialDevice::FailRead(int err)
{
    Fail(err);
    return ReadStatus::Failed;
}

bool SerialDevice::Open()
{
    Close();
    // Non-blocking so that open() never waits for carrier; reads and writes wait in poll().
    int fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);
    if (!::isatty(fd)) {
        ::close(fd);
        return Fail(ENOTTY);
    }
    // flock() keeps out other programs and a second opener in this process, and the kernel
    // drops it with the last descriptor, so a program that is killed leaves the line free.
    // The terminal's exclusive flag (TIOCEXCL) is not used: it outlives a killed process on a
    // line whose other end stays open and then locks every ordinary user out.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = (errno == EWOULDBLOCK) ? EBUSY : errno;
        ::close(fd);
        return Fail(err);
    }
    m_fd = fd;
    m_bufferPos = m_bufferLen = 0;
    return true;
}

bool SerialDevice::LineAttributes(const LineSettings& s, termios& out)
{
    speed_t speed;
    if (!SpeedFor(s.baudRate, speed) || (s.dataBits != 7 && s.dataBits != 8) || s.parity < 0 || s.parity > 4 ||
        (s.stopBits != 1 && s.stopBits != 2))
        return false;
    termios t = out;
    ::cfmakeraw(&t);
    // Fully transparent: no CR/LF translation, no XON/XOFF (so continuing after XOFF never
    // arises), no stripping of the eighth bit, no parity marks in the data.
    t.c_iflag &= ~(IXON | IXOFF | IXANY | ISTRIP | INLCR | IGNCR | ICRNL | IGNPAR | PARMRK | INPCK);
    // With a parity bit on the line the driver checks it and hands a bad character over as
    // 00: the frame's check byte or terminator then fails and the reply is a protocol error
    // at once, rather than a time-out after a silently dropped byte.
    if (s.parity != 0)
        t.c_iflag |= INPCK;
    t.c_oflag &= ~OPOST;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD | (s.dataBits == 7 ? CS7 : CS8);
    switch (s.parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (s.stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0)
        return false;
    out = t;
    return true;
}

bool SerialDevice::Configure(const LineSettings& s)
{
    if (m_fd < 0)
        return Fail(EBADF);
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0)
        return Fail(errno);
    if (!LineAttributes(s, t))
        return Fail(EINVAL);
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0)
        return Fail(errno);
    m_baudRate = s.baudRate;

    // Some controllers' line drivers are powered from DTR/RTS. A pseudo-terminal has no modem
    // lines and refuses the call; that is not an error.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(m_fd, TIOCMBIS, &lines);
    return true;
}

ReadStatus SerialDevice::ReadByte(std::uint8_t& b)
{
    if (m_fd < 0)
        return FailRead(EBADF);
    if (m_bufferPos < m_bufferLen) {
        b = m_buffer[m_bufferPos++];
        return ReadStatus::Ok;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        int r = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return FailRead(errno);
        }
        if (r == 0)
            return ReadStatus::Timeout;
        if (p.revents & POLLIN) {
            ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (n > 0) {
                m_bufferPos = 1;
                m_bufferLen = static_cast<std::size_t>(n);
                b = m_buffer[0];
                return ReadStatus::Ok;
            }
            if (n == 0) // readable yet nothing to read: the device has hung up
                return FailRead(EIO);
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return FailRead(errno);
        }
        // Hang-up or error without data: the device has gone away.
        return FailRead(EIO);
    }
}

bool SerialDevice::WaitWritable(std::size_t pending)
{
    // The line has no flow control, so a device that accepts nothing for longer than the
    // bytes need on the line (plus two seconds of grace) is stuck or gone.
    const auto deadline = Clock::now() + std::chrono::milliseconds(2000 + LineTimeMs(pending, m_baudRate));
    for (;;) {
        pollfd p{m_fd, POLLOUT, 0};
        int r = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        if (r == 0)
            return Fail(ETIMEDOUT);
        if (p.revents & POLLOUT)
            return true;
        return Fail(EIO);
    }
}

bool SerialDevice::Write(std::span<const std::uint8_t> data)
{
    if (m_fd < 0)
        return Fail(EBADF);
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(m_fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (!WaitWritable(data.size() - done))
                return false;
            continue;
        }
        return Fail(n < 0 ? errno : EIO);
    }
    return true;
}

bool SerialDevice::PurgeReceive()
{
    m_bufferPos = m_bufferLen = 0;
    if (m_fd < 0)
        return Fail(EBADF);
    if (::tcflush(m_fd, TCIFLUSH) != 0)
        return Fail(errno);
    return true;
}

bool SerialDevice::Flush()
{
    if (m_fd < 0)
        return Fail(EBADF);
    while (::tcdrain(m_fd) != 0) {
        if (errno != EINTR)
            return Fail(errno);
    }
    return true;
}

bool SerialDevice::DrainBeforeClose()
{
    // A write returns once the bytes are in the driver's queue. Give the last command (for
    // example the end of programming) the time it needs to leave, within a bound, so that
    // closing neither loses it nor hangs on a device that has stopped taking bytes.
    int queued = 0;
    if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
        return true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(500 + LineTimeMs(queued, m_baudRate));
    while (Clock::now() < deadline) {
        if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
            return true;
        ::usleep(5000);
    }
    return false;
}

void SerialDevice::Close()
{
    if (m_fd < 0)
        return;
    // Output is thrown away only when it could not leave: on a pseudo-terminal flushing it
    // also discards what the far end has not read yet (the last command before a hand-over).
    ::tcflush(m_fd, DrainBeforeClose() ? TCIFLUSH : TCIOFLUSH);
    ::close(m_fd);
    m_fd = -1;
    m_bufferPos = m_bufferLen = 0;
}

} // namespace velquist
