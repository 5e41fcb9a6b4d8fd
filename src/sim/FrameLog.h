#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace velquist::sim {

// The trace of every frame received and sent (hex and text), written only when asked for.
class FrameLog {
public:
    explicit FrameLog(std::ostream* out) : m_out(out) {}

    bool enabled() const { return m_out != nullptr; }
    // One line: the event, then the bytes.
    void Bytes(std::string_view event, std::span<const std::uint8_t> bytes);
    void Note(std::string_view text);

    // "02 30 31 50 56  |.01PV|": hex, then the text with unprintable bytes as dots.
    static std::string Describe(std::span<const std::uint8_t> bytes);

private:
    std::ostream* m_out;
};

} // namespace velquist::sim
