#pragma once

#include "platform/ByteStream.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// Records the traffic of another stream in a text file, the first thing to look at when a
// controller misbehaves in the field. Each line holds a time stamp, the port, the direction
// and up to 16 bytes as hex and as printable text:
//   13:45:01.123 COM1 TX 02 30 31 50 56 20 53 59 20 31 31 31 03 0F 7F 00  |.01PV SY 111....|
// Consecutive bytes in one direction form one burst; a burst ends when the direction changes,
// after a pause on the line, at any other operation (purge, time-out, close), or after 16
// bytes. Events appear as "--" lines. A trace file that cannot be written leaves the stream
// working without a trace.
class TracingStream : public ByteStream {
public:
    TracingStream(std::unique_ptr<ByteStream> inner, const std::filesystem::path& traceFile, std::string label);
    ~TracingStream() override;
    TracingStream(const TracingStream&) = delete;
    TracingStream& operator=(const TracingStream&) = delete;

    bool Open() override;
    bool Configure(const LineSettings& settings) override;
    void SetReadTimeout(int ms) override { m_inner->SetReadTimeout(ms); }
    int ReadTimeout() const override { return m_inner->ReadTimeout(); }
    ReadStatus ReadByte(std::uint8_t& b) override;
    bool Write(std::span<const std::uint8_t> data) override;
    bool PurgeReceive() override;
    bool Flush() override;
    void Close() override;
    int LastError() const override { return m_inner->LastError(); }
    std::string Name() const override { return m_inner->Name(); }

    ByteStream& Inner() { return *m_inner; }

private:
    enum class Direction { None, Tx, Rx };

    void Record(Direction dir, std::uint8_t b);
    void EndBurst();
    void Event(std::string_view text);
    void FailureEvent(std::string_view what);
    void WriteLine(std::chrono::system_clock::time_point when, std::string_view body);

    std::unique_ptr<ByteStream> m_inner;
    std::ofstream m_out;
    std::string m_label;
    Direction m_direction = Direction::None;
    std::vector<std::uint8_t> m_burst;
    std::chrono::system_clock::time_point m_burstStart;
    std::chrono::steady_clock::time_point m_lastByte;
};

} // namespace velquist
