/*
 * Wraps a ByteStream as a serial port. The constructor configures the stream from a Dcb, mapping
 * the rate through BaudTable, and records the outcome in m_state and m_opts. Read and Write use
 * the stream only while m_state is at least 1, and each failure leaves a CommStatus code in
 * m_lastError for ReportError. Derived protocols call BeginCommand before sending and BeginReply
 * before reading; Read checks the interrupt mark and reply deadline these set before each byte.
 */
#include "comm/ComPort.h"

#include "comm/BaudTable.h"
#include "comm/CommStatus.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velquist {

namespace {

// Indexed by the parity code 0..4, Dcb::NoParity through Dcb::SpaceParity.
constexpr const char* kParityLetters = "NOEMS";

} // namespace

ComPort::ComPort(int port, const Dcb& dcb, std::unique_ptr<ByteStream> stream, Ui& ui)
    : m_ui(ui), m_stream(std::move(stream))
{
    m_opts.port = static_cast<std::uint8_t>(port);
    m_state = OpenStream(dcb) ? 1 : 0;
}

bool ComPort::OpenStream(const Dcb& dcb)
{
    if (!m_stream || !m_stream->Open())
        return false;
    // The receive queue is purged both before and after the settings change, so no byte received
    // under the previous settings is read.
    m_stream->PurgeReceive();

    const int baudIndex = BaudTable::IndexFor(dcb.BaudRate);
    LineSettings line;
    line.baudRate = BaudTable::At(baudIndex).rate;
    line.dataBits = dcb.ByteSize;
    line.parity = dcb.Parity;
    // Only OneStopBit gives 1; One5StopBits and TwoStopBits both become 2.
    line.stopBits = dcb.StopBits == Dcb::OneStopBit ? 1 : 2;
    if (!m_stream->Configure(line))
        return false;

    // m_opts changes only after Configure succeeds; baudIndex is the table row actually used,
    // which may differ from dcb.BaudRate.
    m_opts.dataBits = dcb.ByteSize;
    m_opts.stopBits = static_cast<std::uint8_t>(line.stopBits);
    m_opts.parity = dcb.Parity;
    m_opts.baudIndex = baudIndex;
    m_stream->PurgeReceive();
    m_stream->SetReadTimeout(BaudTable::At(baudIndex).readTimeoutMs);
    return true;
}

ComPort::~ComPort()
{
    if (m_stream)
        m_stream->Close();
}

unsigned ComPort::Write(const void* data, unsigned len)
{
    if (m_state < 1)
        return 0;
    if (len == 0)
        len = static_cast<unsigned>(std::strlen(static_cast<const char*>(data)));
    if (!m_stream->Write({static_cast<const std::uint8_t*>(data), len})) {
        m_lastError = CommStatus::IoFailure;
        return 0;
    }
    if (m_lineWait)
        m_lineWait();
    return len;
}

int ComPort::Read(void* buf, int max, int terminator)
{
    if (m_state < 1)
        return 0;
    if (max < 1) { // nowhere to store even one byte
        m_lastError = CommStatus::ProtocolError;
        return 0;
    }
    // Every terminator 00..FF matches its own byte value; anything else means count mode.
    const bool terminatorMode = terminator >= 0 && terminator <= 0xFF;
    auto* out = static_cast<std::uint8_t*>(buf);
    for (int n = 0;;) {
        if (interrupted()) {
            m_lastError = CommStatus::Interrupted;
            return 0;
        }
        // The deadline is time_point::max() until BeginReply sets it, so outside a reply only the
        // per-byte time-out can end the wait.
        if (std::chrono::steady_clock::now() >= m_replyDeadline) {
            m_lastError = CommStatus::ProtocolError;
            return 0;
        }
        switch (m_stream->ReadByte(out[n])) {
        case ReadStatus::Failed: m_lastError = CommStatus::IoFailure; return 0;
        case ReadStatus::Timeout: m_lastError = CommStatus::Timeout; return 0;
        case ReadStatus::Ok: break;
        }
        const bool ended = terminatorMode && out[n] == terminator;
        ++n;
        // Example: terminator 0x0D, max 16, CR as the fifth byte returns 5; in count mode
        // (terminator -1) the 16th byte returns 16.
        if (ended || (!terminatorMode && n >= max)) {
            m_lastError = CommStatus::Ok;
            m_state = 2;
            return n;
        }
        // In terminator mode the last slot was just filled without the terminator, so the read
        // fails with 9 instead of storing past buf.
        if (n >= max) {
            m_lastError = CommStatus::ProtocolError;
            return 0;
        }
    }
}

std::string ComPort::GetStatusText() const
{
    if (m_state < 1)
        return "Comm Not Enabled";
    char text[64];
    std::snprintf(text, sizeof text, "Com%d:%s,%c,%d,%d", m_opts.port, BaudTable::At(m_opts.baudIndex).name,
                  m_opts.parity <= 4 ? kParityLetters[m_opts.parity] : '?', m_opts.dataBits, m_opts.stopBits);
    return text;
}

MsgResult ComPort::ReportError(const char* prefix, MsgButtons boxType)
{
    if (m_lastError == CommStatus::IoFailure) {
        ShowSystemError(m_ui, m_stream ? m_stream->LastError() : EIO);
        return MsgResult::Abort;
    }
    std::string first;
    if (prefix) {
        first = prefix;
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "Error on COM%d:", m_opts.port);
        first = text;
    }
    return m_ui.MessageBox(first + " - " + CommStatus::Text(m_lastError), boxType, MsgIcon::Warning);
}

void ComPort::BeginCommand()
{
    // Baseline for interrupted(): a Ctrl+C counted before this command does not end its reads.
    m_interruptMark = m_interrupts ? m_interrupts() : 0;
    m_replyDeadline = std::chrono::steady_clock::time_point::max();
}

void ComPort::BeginReply()
{
    m_replyDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReplyDeadlineMs());
}

int ComPort::ReplyDeadlineMs() const
{
    // 4096 bytes and the framing, at most 11 bit times each.
    constexpr long long kLongestReplyBits = (4096 + 8) * 11LL;
    const std::uint32_t rate = BaudTable::At(m_opts.baudIndex).rate;
    const int readTimeout = m_stream ? m_stream->ReadTimeout() : BaudTable::At(m_opts.baudIndex).readTimeoutMs;
    // Example at 9600 with the table's 2200 ms read time-out: 4104 * 11 = 45144 bits, 45144 * 1000
    // / 9600 = 4702 ms, total 2200 + 4702 + 1 = 6903 ms.
    return readTimeout + int(kLongestReplyBits * 1000 / rate) + 1;
}

bool ComPort::PurgeReceive() { return m_state >= 1 && m_stream->PurgeReceive(); }

bool ComPort::Flush() { return m_state >= 1 && m_stream->Flush(); }

void ShowSystemError(Ui& ui, int err)
{
    // Error number 0 carries no failure, so the text of EIO is shown in its place.
    ui.MessageBox(std::strerror(err ? err : EIO), MsgButtons::Ok, MsgIcon::Information, "Communications Error");
}

} // namespace velquist
