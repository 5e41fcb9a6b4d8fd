#pragma once

#include "FaultInjector.h"
#include "FaultSettings.h"
#include "FrameLog.h"
#include "FrameParser.h"
#include "Line.h"
#include "PseudoTerminal.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

namespace velquist::sim {

// Serves the line on the pseudo-terminal: reads what the program sends, answers each frame
// through the controllers, with the faults asked for, until told to stop.
class LineRunner {
public:
    LineRunner(PseudoTerminal& pty, Line& line, const FaultSettings& faults, std::uint32_t seed, FrameLog& log);

    // Returns when `stop` is set (checked at least every poll interval).
    void Run(const std::atomic<bool>& stop);
    // Called after every frame that reached a controller.
    void SetAfterFrame(std::function<void()> afterFrame) { m_afterFrame = std::move(afterFrame); }

private:
    void OnBytes(std::span<const std::uint8_t> bytes);
    void OnFrame(const Frame& frame);
    void Send(std::span<const std::uint8_t> bytes);
    void SendPaced(std::span<const std::uint8_t> bytes, int baud);
    // Writes everything, waiting while the line's queue is full; false when it gave up.
    bool WriteAll(std::span<const std::uint8_t> bytes);
    // Waits `ms` milliseconds, or less when asked to stop.
    void Wait(int ms);
    bool stopping() const { return m_stop && m_stop->load(); }

    PseudoTerminal& m_pty;
    Line& m_line;
    FaultSettings m_settings;
    FaultInjector m_faults;
    FrameLog& m_log;
    FrameParser m_parser;
    const std::atomic<bool>* m_stop = nullptr;
    std::function<void()> m_afterFrame;
};

} // namespace velquist::sim
