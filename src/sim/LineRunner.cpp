/*
 * Serves one line on the pseudo-terminal from a single loop. Run polls for input; OnBytes feeds
 * each byte to the frame parser or, in echo mode, writes it straight back. OnFrame asks the Line
 * for a reply, then passes it through the fault injector and the optional delay to Send. Every
 * wait — polling, writing, delaying, pacing — checks the stop flag that Run stores, so a stop is
 * noticed within about one poll interval. WriteAll gives up after a stretch with no progress, and
 * when pacing is on SendPaced spaces bytes by the baud rate.
 */
#include "LineRunner.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace velquist::sim {

namespace {

// Poll and sleep slice in milliseconds; stop requests are noticed at this granularity.
constexpr int kPollMs = 50;
// A program that stops reading must not hang the simulator: after this long without
// progress a reply is abandoned.
constexpr int kWriteGiveUpMs = 5000;
// Bits each character takes on the wire, used with the baud rate to time each byte.
constexpr int kBitsPerCharacter = 10;

} // namespace

LineRunner::LineRunner(PseudoTerminal& pty, Line& line, const FaultSettings& faults, std::uint32_t seed, FrameLog& log)
    : m_pty(pty), m_line(line), m_settings(faults), m_faults(faults, seed), m_log(log)
{
}

void LineRunner::Run(const std::atomic<bool>& stop)
{
    // Stored so that WriteAll, SendPaced and Wait can see the stop flag; before Run it is null and
    // stopping() is false.
    m_stop = &stop;
    std::uint8_t buf[4096];
    while (!stop) {
        pollfd p{m_pty.fd(), POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue; // time-out, or a signal that may have asked us to stop
        // The parser is a member fed byte by byte, so a frame split across reads can still
        // complete.
        const ssize_t got = ::read(m_pty.fd(), buf, sizeof buf);
        if (got > 0)
            OnBytes(std::span(buf, std::size_t(got)));
        else if (got < 0 && errno != EAGAIN && errno != EINTR)
            Wait(kPollMs); // the line is unusable for now; do not spin
    }
}

void LineRunner::OnBytes(std::span<const std::uint8_t> bytes)
{
    // Echo mode bypasses the parser, the controllers and the faults: every byte read is written
    // back as it is.
    if (m_settings.echo) {
        m_log.Bytes("echoed", bytes);
        WriteAll(bytes);
        return;
    }
    // Several frames in one read are each answered in turn, in the order they complete.
    for (std::uint8_t b : bytes) {
        if (auto frame = m_parser.Feed(b))
            OnFrame(*frame);
    }
}

void LineRunner::OnFrame(const Frame& frame)
{
    m_log.Bytes("received", frame.raw);
    auto reply = m_line.Answer(frame);
    // No reply means there was no controller at the address or the check byte was wrong; checkOk
    // tells the note which.
    if (!reply) {
        m_log.Note(frame.checkOk ? "not answered: no controller at address " + std::to_string(frame.address)
                                 : std::string("not answered: wrong check byte"));
        return;
    }
    // Runs before the faults are applied, so the hook sees every answered frame even when its
    // reply is then dropped.
    if (m_afterFrame)
        m_afterFrame();
    // An empty result from the injector means the reply is dropped and nothing is written.
    auto out = m_faults.Apply(std::move(*reply), frame.protocol);
    if (!out) {
        m_log.Note("reply dropped");
        return;
    }
    if (m_settings.delayMs > 0)
        Wait(m_settings.delayMs);
    Send(*out);
    m_log.Bytes("sent", *out);
}

void LineRunner::Send(std::span<const std::uint8_t> bytes)
{
    // With pacing off, or a reported baud rate of 0, the reply is written all at once.
    const int baud = m_settings.pace ? m_pty.BaudRate() : 0;
    if (baud > 0)
        SendPaced(bytes, baud);
    else
        WriteAll(bytes);
}

void LineRunner::SendPaced(std::span<const std::uint8_t> bytes, int baud)
{
    using Clock = std::chrono::steady_clock;
    // Example: at 9600 baud a character takes 1e9 × 10 / 9600 = 1,041,666 ns, about 1.04 ms.
    const auto perChar = std::chrono::nanoseconds(1'000'000'000LL * kBitsPerCharacter / baud);
    const auto start = Clock::now();
    // Deadlines are measured from the start of the reply, so a slow write shortens the next sleep
    // instead of adding drift.
    for (std::size_t i = 0; i < bytes.size() && !stopping(); ++i) {
        if (!WriteAll(bytes.subspan(i, 1)))
            return;
        // Each byte leaves when the one before it has had its time on the wire.
        std::this_thread::sleep_until(start + perChar * std::int64_t(i + 1));
    }
}

bool LineRunner::WriteAll(std::span<const std::uint8_t> bytes)
{
    // Time spent without progress; any byte written resets it. Each empty round adds the full 50
    // ms even when poll returns sooner.
    int idleMs = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_pty.fd(), bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(std::size_t(n));
            idleMs = 0;
            continue;
        }
        // A real error ends the write at once; EAGAIN, EINTR or a write of zero bytes falls
        // through to waiting for room.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (stopping() || idleMs >= kWriteGiveUpMs) {
            m_log.Note("write abandoned: the line does not take more bytes");
            return false;
        }
        pollfd p{m_pty.fd(), POLLOUT, 0};
        ::poll(&p, 1, kPollMs);
        idleMs += kPollMs;
    }
    return true;
}

void LineRunner::Wait(int ms)
{
    // Sleeps toward a fixed deadline in slices of at most kPollMs, so a stop request cuts the wait
    // short.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping()) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(kPollMs)));
    }
}

} // namespace velquist::sim
