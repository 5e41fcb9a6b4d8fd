#include "FrameParser.h"

#include "FrameBuilder.h"

namespace velquist::sim {

std::vector<Frame> FrameParser::Feed(std::span<const std::uint8_t> bytes)
{
    std::vector<Frame> frames;
    for (std::uint8_t b : bytes) {
        if (auto frame = Feed(b))
            frames.push_back(std::move(*frame));
    }
    return frames;
}

std::optional<Frame> FrameParser::Feed(std::uint8_t b)
{
    switch (m_state) {
    case State::Idle: return FeedIdle(b);
    case State::Address: return FeedAddress(b);
    case State::Body: return FeedBody(b);
    case State::Check:
        // The check byte may take any value, STX included.
        m_raw.push_back(b);
        m_state = State::Trailer;
        return std::nullopt;
    case State::Trailer:
        // The byte after the check (7F) is not examined; the program's 00 after it falls
        // into Idle and is skipped there.
        m_raw.push_back(b);
        return FinishMinicomputer();
    }
    return std::nullopt;
}

std::optional<Frame> FrameParser::FeedIdle(std::uint8_t b)
{
    if (b == kTerminalStart)
        Start(LineProtocol::Terminal, b);
    else if (b == kStx)
        Start(LineProtocol::Minicomputer, b);
    return std::nullopt;
}

std::optional<Frame> FrameParser::FeedAddress(std::uint8_t b)
{
    if (b < '0' || b > '9') {
        // Not a frame after all; the byte may itself start one.
        Reset();
        return FeedIdle(b);
    }
    m_raw.push_back(b);
    if (m_raw.size() == 3)
        m_state = State::Body;
    return std::nullopt;
}

std::optional<Frame> FrameParser::FeedBody(std::uint8_t b)
{
    // STX never occurs inside a frame (binary payloads escape it), so it always starts a new
    // one; '*' may be part of a command's text and does not.
    if (b == kStx) {
        Start(LineProtocol::Minicomputer, b);
        return std::nullopt;
    }
    m_raw.push_back(b);
    if (m_protocol == LineProtocol::Terminal && b == kLf)
        return FinishTerminal();
    if (m_protocol == LineProtocol::Minicomputer && b == kEtx) {
        m_state = State::Check;
        return std::nullopt;
    }
    if (m_raw.size() > kMaxFrame)
        Reset();
    return std::nullopt;
}

std::optional<Frame> FrameParser::FinishTerminal()
{
    // A line that ends in LF without CR before it is not a command.
    if (m_raw[m_raw.size() - 2] != kCr) {
        Reset();
        return std::nullopt;
    }
    Frame f;
    f.protocol = LineProtocol::Terminal;
    f.address = (m_raw[1] - '0') * 10 + (m_raw[2] - '0');
    f.payload.assign(m_raw.begin() + 3, m_raw.end() - 2);
    f.raw = std::move(m_raw);
    Reset();
    return f;
}

Frame FrameParser::FinishMinicomputer()
{
    // m_raw: STX, two digits, payload, ETX, check byte, trailer.
    const std::size_t etx = m_raw.size() - 3;
    Frame f;
    f.protocol = LineProtocol::Minicomputer;
    f.address = (m_raw[1] - '0') * 10 + (m_raw[2] - '0');
    f.payload.assign(m_raw.begin() + 3, m_raw.begin() + std::ptrdiff_t(etx));
    f.checkOk = FrameBuilder::CheckByte(std::span(m_raw).subspan(1, etx)) == m_raw[etx + 1];
    f.raw = std::move(m_raw);
    Reset();
    return f;
}

void FrameParser::Start(LineProtocol protocol, std::uint8_t b)
{
    m_protocol = protocol;
    m_raw.clear();
    m_raw.push_back(b);
    m_state = State::Address;
}

void FrameParser::Reset()
{
    m_raw.clear();
    m_state = State::Idle;
}

} // namespace velquist::sim
