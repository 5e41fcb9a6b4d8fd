#include "transfer/BlockReader.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "bytes/Crc32.h"
#include "comm/CommStatus.h"
#include "comm/MiniProtocol.h"
#include "text/Format.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

#include <algorithm>
#include <new>

namespace velquist {

namespace {

std::vector<std::uint8_t> blockRequest(std::uint16_t code, std::uint16_t block)
{
    ByteWriter w;
    // Byte by byte: GCC 12 takes an insert into the empty buffer for an overflow.
    for (char c : {'S', 'V', ' '})
        w.u8(std::uint8_t(c));
    w.u16be(code);
    w.u16be(block);
    return w.take();
}

// Block 0's data: the image's size and CRC-32, most significant byte first.
struct Announcement {
    std::uint32_t size = 0;
    std::uint32_t crc = 0;
};

} // namespace

TransferOutcome BlockReader::failed(int status, const char* prefix)
{
    if (status == CommStatus::Interrupted)
        return TransferOutcome::Cancelled;
    m_port.m_lastError = status;
    m_port.ReportError(prefix, MsgButtons::OkCancel);
    return TransferOutcome::Failed;
}

BlockReader::BlockReader(MiniProtocol& port, int address, const ImageTransferKind& kind, Ui& ui, Progress& progress)
    : m_port(port), m_address(address), m_kind(kind), m_ui(ui), m_progress(progress), m_pump(port, &progress)
{
}

bool BlockReader::cancelled() { return !m_pump.Step(); }

TransferOutcome BlockReader::Read(std::vector<std::uint8_t>& image)
{
    image.clear();
    const BinaryReply head = m_port.ExchangeBinary(m_address, blockRequest(m_kind.readCode, 0));
    if (!head.Accepted())
        return failed(head.status, m_kind.initiateReadFailed);
    // Size and CRC: a reply of fewer than 15 bytes cannot announce an image.
    ByteReader in(head.data);
    Announcement a;
    if (!in.u32be(a.size) || !in.u32be(a.crc))
        return failed(CommStatus::ProtocolError, m_kind.initiateReadFailed);
    if (a.size > m_kind.maxImage) {
        m_ui.MessageBox(Format("The %s in the Tarnvale III is %u bytes long; at most %u bytes can be read.",
                               m_kind.imageName, unsigned(a.size), unsigned(m_kind.maxImage)));
        return TransferOutcome::Failed;
    }

    m_progress.SetCaption(m_kind.readCaption);
    m_progress.SetText(m_kind.readText);
    m_progress.SetRange(0, int(a.size), 1);
    try {
        image.reserve(a.size);
    } catch (const std::bad_alloc&) {
        m_ui.MessageBox(m_kind.allocationFailed);
        return TransferOutcome::Failed;
    }

    for (std::uint16_t block = 1; image.size() < a.size; ++block) {
        if (block == 0) // numbered past 65535: the image cannot be reached in blocks
            return failed(CommStatus::ProtocolError, m_kind.blockReadFailed);
        const BinaryReply reply = m_port.ExchangeBinary(m_address, blockRequest(m_kind.readCode, block));
        if (!reply.Accepted())
            return failed(reply.status, m_kind.blockReadFailed);
        // A block without data would never end the read.
        if (reply.data.empty())
            return failed(CommStatus::ProtocolError, m_kind.blockReadFailed);
        // Bytes past the announced size are not part of the image.
        const std::size_t take = std::min<std::size_t>(reply.data.size(), a.size - image.size());
        image.insert(image.end(), reply.data.begin(), reply.data.begin() + std::ptrdiff_t(take));
        m_progress.SetPos(int(image.size()));
        if (cancelled())
            return TransferOutcome::Cancelled;
    }

    if (Crc32Compute(image.data(), image.size()) != a.crc) {
        m_ui.MessageBox(m_kind.crcMismatch);
        return TransferOutcome::Failed;
    }
    if (m_kind.pumpAfterCrc) {
        m_progress.SetPos(int(a.size));
        if (cancelled())
            return TransferOutcome::Cancelled;
    }
    return TransferOutcome::Complete;
}

} // namespace velquist
