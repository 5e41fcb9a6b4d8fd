#pragma once

#include "comm/ComOpts.h"
#include "comm/Dcb.h"
#include "platform/ByteStream.h"
#include "ui/Ui.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velquist {

// One open serial line: opening with fixed line settings, single-byte reads with the per-byte
// time-out of the line rate, writes, and the texts that describe the line and its failures.
// The protocol classes derive from it; everything else reaches the line through them.
class ComPort {
public:
    // Opens `stream` as COM `port` with the rate and character format of `dcb`. Never throws:
    // the outcome is in m_state. A rate outside the baud table runs at 38400 (BaudTable).
    ComPort(int port, const Dcb& dcb, std::unique_ptr<ByteStream> stream, Ui& ui);
    virtual ~ComPort();
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    // The number of bytes written, or 0 (not open, or the write failed: m_lastError 6). `len`
    // 0 means the length of the zero-terminated text `data`.
    unsigned Write(const void* data, unsigned len);
    // Terminator mode (`terminator` 0..255): stores bytes until one equal to the terminator
    // has been stored and returns their number, the terminator included. Count mode
    // (`terminator` -1): stores exactly `max` bytes. Failure returns 0 with m_lastError 6 (the
    // device failed), 7 (no byte within the time-out) or 9 (`max` bytes without the
    // terminator); nothing is ever stored past `max` bytes.
    int Read(void* buf, int max, int terminator);
    // "Com1:38400,N,8,1" for an open port, else "Comm Not Enabled".
    std::string GetStatusText() const;
    // Shows the failure in m_lastError and returns the button pressed (Abort after the
    // system's own message for an I/O failure).
    virtual MsgResult ReportError(const char* prefix, MsgButtons boxType);

    // Discards everything received and not yet read.
    bool PurgeReceive();
    // Waits until everything written has gone out on the line.
    bool Flush();
    // The number of interrupt requests (Ctrl+C) so far. A read that sees it grow since the
    // last command was sent ends with CommStatus::Interrupted; the next command reads again.
    using InterruptCount = std::function<unsigned()>;
    void SetInterruptCount(InterruptCount count) { m_interrupts = std::move(count); }

    // Called after each successful write, while the request is on the line and its reply not
    // yet due: a transfer handles its progress window's events there, in time it waits anyway.
    using LineWait = std::function<void()>;
    void SetLineWait(LineWait wait) { m_lineWait = std::move(wait); }
    const LineWait& GetLineWait() const { return m_lineWait; }

    // The longest a whole reply may take: the read time-out for its first byte and the line
    // time of the longest reply. Every byte restarts the per-byte time-out; this bounds a
    // line that keeps talking without ever completing a reply.
    int ReplyDeadlineMs() const;

    // The stream under the port (for example to shorten its read time-out); null when the
    // registry had none to give.
    ByteStream* Stream() { return m_stream.get(); }
    Ui& GetUi() { return m_ui; }

    s_com_opts m_opts;
    std::int32_t m_state = 0; // 0 not open, 1 open, 2 open and a read has succeeded
    std::int32_t m_lastError = 0; // CommStatus

protected:
    // Marks the start of a command: interrupts are counted from here.
    void BeginCommand();
    // Starts (or restarts) the deadline of the reply now awaited; reads after it fail with 9.
    void BeginReply();

    Ui& m_ui;

private:
    bool interrupted() const { return m_interrupts && m_interrupts() != m_interruptMark; }

    bool OpenStream(const Dcb& dcb);

    std::unique_ptr<ByteStream> m_stream;
    InterruptCount m_interrupts;
    LineWait m_lineWait;
    unsigned m_interruptMark = 0;
    std::chrono::steady_clock::time_point m_replyDeadline = std::chrono::steady_clock::time_point::max();
};

// Shows the system's own text for error number `err` under "Communications Error".
void ShowSystemError(Ui& ui, int err);

} // namespace velquist
