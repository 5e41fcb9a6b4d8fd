#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velquist {

// The character format of a serial line. Parity codes are the controller tools' own:
// 0 none, 1 odd, 2 even, 3 mark, 4 space.
struct LineSettings {
    std::uint32_t baudRate = 38400;
    int dataBits = 8; // 7 or 8
    int parity = 0; // 0..4
    int stopBits = 1; // 1 or 2
};

enum class ReadStatus { Ok, Timeout, Failed };

// A byte stream to a controller: the real serial device, an in-memory stream in tests, or a
// decorator such as the traffic trace. Reads are one byte at a time with a per-byte time-out,
// the rule the line protocols are built on: a byte that is waiting is returned at once,
// otherwise the read waits for the next one at most ReadTimeout() milliseconds.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    virtual bool Open() = 0;
    virtual bool Configure(const LineSettings& settings) = 0;
    virtual void SetReadTimeout(int ms) = 0;
    virtual int ReadTimeout() const = 0;
    virtual ReadStatus ReadByte(std::uint8_t& b) = 0;
    // All bytes or failure.
    virtual bool Write(std::span<const std::uint8_t> data) = 0;
    // Discards every byte received and not yet read.
    virtual bool PurgeReceive() = 0;
    // Waits until everything written has gone out.
    virtual bool Flush() = 0;
    virtual void Close() = 0;
    // The errno of the last failure, for the system's own message text.
    virtual int LastError() const = 0;
    // What the stream is connected to (a device path), for traces and messages.
    virtual std::string Name() const = 0;
};

} // namespace velquist
