#pragma once

#include "platform/ByteStream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <termios.h>

namespace velquist {

// A serial device (or the device side of a pseudo-terminal) as a raw byte stream: opened
// exclusively (an advisory lock that the kernel drops when the process ends, however it
// ends), every byte value 00..FF passes unchanged in both directions, DTR and RTS held on,
// no flow control of any kind. Reads wait with poll() so that a per-byte time-out is exact and
// a device that goes away ends the read at once instead of hanging it.
class SerialDevice : public ByteStream {
public:
    explicit SerialDevice(std::string path) : m_path(std::move(path)) {}
    ~SerialDevice() override;
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    bool Open() override;
    bool Configure(const LineSettings& settings) override;
    void SetReadTimeout(int ms) override { m_timeoutMs = ms < 0 ? 0 : ms; }
    int ReadTimeout() const override { return m_timeoutMs; }
    ReadStatus ReadByte(std::uint8_t& b) override;
    bool Write(std::span<const std::uint8_t> data) override;
    bool PurgeReceive() override;
    bool Flush() override;
    void Close() override;
    int LastError() const override { return m_lastError; }
    std::string Name() const override { return m_path; }

    bool IsOpen() const { return m_fd >= 0; }

    // The terminal attributes for `settings`, put over `t`: raw and transparent, the rate,
    // character size, parity and stop bits, no flow control. False (and `t` unchanged) for
    // settings the device cannot run at.
    static bool LineAttributes(const LineSettings& settings, termios& t);

private:
    bool Fail(int err);
    ReadStatus FailRead(int err);
    bool WaitWritable(std::size_t pending);
    // True when everything written has left (or nothing was waiting).
    bool DrainBeforeClose();

    std::string m_path;
    int m_fd = -1;
    int m_timeoutMs = 2000;
    int m_lastError = 0;
    std::uint32_t m_baudRate = 38400;
    // Bytes fetched from the device in one read() and handed out one at a time; a byte here
    // counts as "waiting", exactly like one still in the driver's queue.
    std::array<std::uint8_t, 256> m_buffer{};
    std::size_t m_bufferPos = 0;
    std::size_t m_bufferLen = 0;
};

} // namespace velquist
