#pragma once

#include "transfer/ImageTransferKind.h"
#include "transfer/LinePump.h"
#include "ui/TransferOutcome.h"

#include <cstdint>
#include <vector>

namespace velquist {

class MiniProtocol;
class Progress;
class Ui;

// Reads one image of a kind from the controller: block 0 announces the image's size and its
// CRC-32, blocks 1, 2, ... carry it. The image is collected in a buffer bounded by the kind's
// limit (an announced size above it is refused before any block is asked for) and checked
// against the CRC over exactly the announced size.
class BlockReader {
public:
    BlockReader(MiniProtocol& port, int address, const ImageTransferKind& kind, Ui& ui, Progress& progress);

    // Complete with the image (exactly the announced size) in `image`; Failed after the
    // kind's message; Cancelled (the progress window or Ctrl+C) without one.
    TransferOutcome Read(std::vector<std::uint8_t>& image);

private:
    // A failed exchange: Cancelled when the person interrupted it, else Failed after the
    // port's error box with `prefix`.
    TransferOutcome failed(int status, const char* prefix);
    bool cancelled();

    MiniProtocol& m_port;
    int m_address;
    const ImageTransferKind& m_kind;
    Ui& m_ui;
    Progress& m_progress;
    LinePump m_pump;
};

} // namespace velquist
