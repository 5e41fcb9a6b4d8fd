#pragma once

#include "transfer/ImageTransferKind.h"
#include "transfer/LinePump.h"
#include "ui/TransferOutcome.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velquist {

class MiniProtocol;
class Progress;

// Writes one image of a kind to the controller: an initiate packet, the image's packets
// whose bytes feed one CRC-32 (each byte steps the progress bar; the window's events are handled
// once per packet, while the previous one is on the line, and a cancel there stops the write
// before anything more is sent), and a final packet that carries the CRC. Every packet waits for
// its reply; a failed one is shown with its own prefix and ends the write.
class PacketWriter {
public:
    PacketWriter(MiniProtocol& port, int address, const ImageTransferKind& kind, Progress& progress);

    // "SV " + the kind's write code: the head of its packets.
    std::vector<std::uint8_t> Head() const;

    // Opens the progress (the kind's caption and text, 0..`total`), starts the CRC and sends
    // the initiate packet (the head alone).
    TransferOutcome Begin(int total);
    // One packet: `head` as it is, then `data`, which feeds the CRC.
    TransferOutcome Send(std::span<const std::uint8_t> head, std::span<const std::uint8_t> data,
                         const char* failurePrefix);
    // The final packet: `head`, `data` (fed to the CRC), then the CRC of everything fed (u32,
    // most significant byte first). Its reply follows the kind's retry rule.
    TransferOutcome Finish(std::span<const std::uint8_t> head, std::span<const std::uint8_t> data);
    // Ends programming ("LO"); its reply is not awaited.
    void EndProgramming();

    // The CRC of everything fed so far.
    std::uint32_t Crc() const { return m_result; }

private:
    // Feeds the CRC and steps the progress bar byte by byte; false when the person cancelled.
    bool feed(std::span<const std::uint8_t> data);
    TransferOutcome exchange(const std::vector<std::uint8_t>& packet, const char* failurePrefix, bool final);

    MiniProtocol& m_port;
    int m_address;
    const ImageTransferKind& m_kind;
    Progress& m_progress;
    LinePump m_pump;
    std::uint32_t m_crc = 0;
    std::uint32_t m_result = 0;
};

} // namespace velquist
