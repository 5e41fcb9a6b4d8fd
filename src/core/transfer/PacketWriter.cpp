/*
 * Writes one binary image as a chain of request/reply packets: Begin resets the CRC and sends the
 * bare head, each Send feeds its data to the CRC before the packet goes out, and Finish appends
 * the CRC of everything fed. The calls must come in that order, since Finish sends whatever
 * m_result holds from the feeds since the last Begin. Every packet goes through exchange, which
 * turns the reply into one outcome and shows a failure with the caller's prefix. EndProgramming is
 * a separate last step that the caller sends after a Complete write.
 */
#include "transfer/PacketWriter.h"

#include "bytes/ByteWriter.h"
#include "bytes/Crc32.h"
#include "comm/CommStatus.h"
#include "comm/MiniProtocol.h"
#include "ui/Progress.h"

namespace velquist {

std::vector<std::uint8_t> PacketWriter::Head() const
{
    ByteWriter w;
    // Byte by byte: GCC 12 takes an insert into the empty buffer for an overflow.
    for (char c : {'S', 'V', ' '})
        w.u8(std::uint8_t(c));
    // Most significant byte first, so a write code of 0x0413 ends the head with 04 13.
    w.u16be(m_kind.writeCode);
    return w.take();
}

TransferOutcome PacketWriter::Begin(int total)
{
    m_progress.SetCaption(m_kind.writeCaption);
    m_progress.SetText(m_kind.writeText);
    m_progress.SetRange(0, total, 1);
    m_progress.SetPos(0);
    // Restarting the CRC here means a writer that begins again covers only the bytes fed after
    // this initiate packet.
    Crc32Init(m_crc);
    m_result = 0;
    return exchange(Head(), m_kind.initiateWriteFailed, false);
}

PacketWriter::PacketWriter(MiniProtocol& port, int address, const ImageTransferKind& kind, Progress& progress)
    : m_port(port), m_address(address), m_kind(kind), m_progress(progress), m_pump(port, &progress)
{
}

bool PacketWriter::feed(std::span<const std::uint8_t> data)
{
    for (std::uint8_t b : data) {
        // The running value is kept after every byte, so Crc() and Finish always see the CRC of
        // everything fed so far.
        m_result = Crc32Update(m_crc, b);
        m_progress.StepIt();
    }
    // Pumps once per packet, and only when no request went out since the last call; a cancel seen
    // here is returned before the packet is built.
    return m_pump.Step();
}

TransferOutcome PacketWriter::Send(std::span<const std::uint8_t> head, std::span<const std::uint8_t> data,
                                   const char* failurePrefix)
{
    // The data is fed before the packet is sent, so a cancel stops the write without this packet
    // reaching the controller.
    if (!feed(data))
        return TransferOutcome::Cancelled;
    std::vector<std::uint8_t> packet(head.begin(), head.end());
    packet.insert(packet.end(), data.begin(), data.end());
    return exchange(packet, failurePrefix, false);
}

TransferOutcome PacketWriter::Finish(std::span<const std::uint8_t> head, std::span<const std::uint8_t> data)
{
    if (!feed(data))
        return TransferOutcome::Cancelled;
    ByteWriter packet;
    packet.bytes(head);
    packet.bytes(data);
    packet.u32be(m_result);
    return exchange(packet.take(), m_kind.finalReplyFailed, true);
}

TransferOutcome PacketWriter::exchange(const std::vector<std::uint8_t>& packet, const char* failurePrefix, bool final)
{
    BinaryReply reply = m_port.ExchangeBinary(m_address, packet);
    // A final reply that is only late still answers this packet: it is awaited once more.
    if (final && m_kind.retryFinalOnTimeout && reply.status == CommStatus::Timeout)
        reply = m_port.AwaitBinaryReply();
    if (reply.Accepted())
        return TransferOutcome::Complete;
    // An interrupted exchange counts as a cancel and shows no error box.
    if (reply.status == CommStatus::Interrupted)
        return TransferOutcome::Cancelled;
    // ReportError reports the port's last error, so this reply's status is stored there first.
    m_port.m_lastError = reply.status;
    m_port.ReportError(failurePrefix, MsgButtons::OkCancel);
    return TransferOutcome::Failed;
}

void PacketWriter::EndProgramming()
{
    // The "LO" goes to the port's current address, so this writer's address is put there first.
    m_port.m_opts.address = static_cast<std::uint8_t>(m_address);
    m_port.SendCommand("LO", 0);
}

} // namespace velquist
