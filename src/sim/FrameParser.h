#pragma once

#include "Frame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velquist::sim {

// Recognises the frames of both line protocols byte by byte, as a controller does: bytes
// outside a frame are skipped, and a frame that runs past kMaxFrame bytes without its
// terminator is thrown away, so nothing grows without bound.
class FrameParser {
public:
    static constexpr std::size_t kMaxFrame = 8192;

    // Returns the frame that this byte completes, if any.
    std::optional<Frame> Feed(std::uint8_t b);
    std::vector<Frame> Feed(std::span<const std::uint8_t> bytes);

private:
    enum class State { Idle, Address, Body, Check, Trailer };

    std::optional<Frame> FeedIdle(std::uint8_t b);
    std::optional<Frame> FeedAddress(std::uint8_t b);
    std::optional<Frame> FeedBody(std::uint8_t b);
    std::optional<Frame> FinishTerminal();
    Frame FinishMinicomputer();
    void Start(LineProtocol protocol, std::uint8_t b);
    void Reset();

    State m_state = State::Idle;
    LineProtocol m_protocol = LineProtocol::Terminal;
    std::vector<std::uint8_t> m_raw; // the frame so far, start byte included
};

} // namespace velquist::sim
