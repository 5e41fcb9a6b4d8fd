/*
 * Wraps another ByteStream, passing every call through to it while writing a trace of its bytes
 * and events to a file opened for appending. Read and written bytes go to Record, which gathers
 * them into a burst. EndBurst then turns each burst into one hex-and-text line. Every other
 * operation ends the pending burst first, through Event, so lines appear in the order things
 * happened. WriteLine stamps each line and flushes it.
 */
#include "platform/TracingStream.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace velquist {

namespace {

// Also sets the width of the hex column: EndBurst pads the hex to three characters per byte, 48 in
// all, so the text column of a short burst lines up with a full one.
constexpr std::size_t kBytesPerLine = 16;
// Bytes further apart than this belong to different bursts (a reply and the next one).
constexpr auto kBurstGap = std::chrono::milliseconds(50);

const char* Parities = "NOEMS";

} // namespace

TracingStream::TracingStream(std::unique_ptr<ByteStream> inner, const std::filesystem::path& traceFile,
                             std::string label)
    : m_inner(std::move(inner)), m_out(traceFile, std::ios::app | std::ios::binary), m_label(std::move(label))
{
}

// Writes out any bytes still held, so the last burst is not lost when no further operation
// follows.
TracingStream::~TracingStream() { EndBurst(); }

void TracingStream::WriteLine(std::chrono::system_clock::time_point when, std::string_view body)
{
    // When the file failed to open, every trace line is skipped while the inner stream keeps
    // working.
    if (!m_out)
        return;
    const std::time_t secs = std::chrono::system_clock::to_time_t(when);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local{};
    ::localtime_r(&secs, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    m_out << stamp << ' ' << m_label << ' ' << body << '\n';
    m_out.flush(); // the trace must survive a crash or a killed program
}

void TracingStream::EndBurst()
{
    if (m_burst.empty())
        return;
    std::string hex, text;
    for (std::uint8_t b : m_burst) {
        char h[4];
        std::snprintf(h, sizeof h, "%02X ", b);
        hex += h;
        // Bytes outside 0x20..0x7E show as '.', so the text column keeps one character per byte.
        text += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
    }
    hex.resize(kBytesPerLine * 3, ' ');
    WriteLine(m_burstStart, std::string(m_direction == Direction::Tx ? "TX " : "RX ") + hex + " |" + text + "|");
    m_burst.clear();
}

void TracingStream::Record(Direction dir, std::uint8_t b)
{
    // The gap is measured on the steady clock, which wall-clock changes cannot move; the printed
    // stamp comes from the system clock.
    const auto now = std::chrono::steady_clock::now();
    // At first m_direction is None, so the first byte ends an empty burst, which EndBurst ignores;
    // a 17th TX byte in a row starts a second line.
    if (dir != m_direction || m_burst.size() >= kBytesPerLine || now - m_lastByte > kBurstGap)
        EndBurst();
    if (m_burst.empty())
        m_burstStart = std::chrono::system_clock::now();
    m_direction = dir;
    m_burst.push_back(b);
    m_lastByte = now;
}

void TracingStream::Event(std::string_view text)
{
    EndBurst();
    WriteLine(std::chrono::system_clock::now(), std::string("-- ") + std::string(text));
}

void TracingStream::FailureEvent(std::string_view what)
{
    Event(std::string(what) + " failed: " + std::strerror(m_inner->LastError()));
}

bool TracingStream::Open()
{
    if (!m_inner->Open()) {
        FailureEvent("open " + m_inner->Name());
        return false;
    }
    Event("open " + m_inner->Name());
    return true;
}

bool TracingStream::Configure(const LineSettings& s)
{
    char text[64];
    std::snprintf(text, sizeof text, "line %u,%c,%d,%d", static_cast<unsigned>(s.baudRate),
                  (s.parity >= 0 && s.parity <= 4) ? Parities[s.parity] : '?', s.dataBits, s.stopBits);
    if (!m_inner->Configure(s)) {
        FailureEvent(text);
        return false;
    }
    Event(text);
    return true;
}

ReadStatus TracingStream::ReadByte(std::uint8_t& b)
{
    ReadStatus status = m_inner->ReadByte(b);
    switch (status) {
    case ReadStatus::Ok: Record(Direction::Rx, b); break;
    case ReadStatus::Timeout: Event("time-out after " + std::to_string(m_inner->ReadTimeout()) + " ms"); break;
    case ReadStatus::Failed: FailureEvent("read"); break;
    }
    return status;
}

bool TracingStream::Write(std::span<const std::uint8_t> data)
{
    // The bytes are recorded before the inner write, and Event ends the burst first, so a failure
    // line follows the TX line of the bytes that failed.
    for (std::uint8_t b : data)
        Record(Direction::Tx, b);
    if (!m_inner->Write(data)) {
        FailureEvent("write");
        return false;
    }
    return true;
}

bool TracingStream::PurgeReceive()
{
    bool ok = m_inner->PurgeReceive();
    // The burst ends after the inner call either way, so a purge separates the replies before and
    // after it.
    EndBurst();
    if (!ok)
        FailureEvent("purge");
    return ok;
}

bool TracingStream::Flush()
{
    bool ok = m_inner->Flush();
    EndBurst();
    if (!ok)
        FailureEvent("flush");
    return ok;
}

void TracingStream::Close()
{
    m_inner->Close();
    Event("close");
}

} // namespace velquist
