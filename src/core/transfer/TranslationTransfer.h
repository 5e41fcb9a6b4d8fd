#pragma once

#include "transfer/ImageTransferKind.h"
#include "ui/TransferOutcome.h"

namespace velquist {

class CTranslation;
class Progress;
class TargetChooser;
class Ui;

// Moves a translation between its document and a controller as one CRC-32-protected image:
// "SV " 04 10 reads it in blocks, "SV " 04 11 writes it (an initiate packet, then blocks that
// never split a text, the first announcing the image's length, the last carrying the CRC),
// and "LO" after a write. Both ask for a controller of this program's model and revision.
class TranslationTransfer {
public:
    static constexpr const char* kNothingToSend = "No entries defined... nothing to download";
    static constexpr const char* kBlockFailed = "Error sending translation text - ";
    // A block holds at most this many bytes before the CRC of the last one.
    static constexpr std::size_t kBlockLimit = 507;

    // Requests, limits and texts of the translation image.
    static const ImageTransferKind& Kind();

    TranslationTransfer(TargetChooser& chooser, Ui& ui) : m_chooser(chooser), m_ui(ui) {}

    // Sends the translation. Refused (after its message, before the line is touched) when
    // every text is empty or a text cannot be sent; Nothing when no configuration is open or
    // chosen; Failed after the failing block's message; Cancelled without one; Complete only
    // when the controller accepted every block, the final one with the CRC included.
    TransferOutcome DumpToDevice(const CTranslation& doc, Progress& progress);
    // Fills name, character set and texts 0..4133 from the controller; the document changes
    // only when the whole image arrived, matched its CRC and held every literal.
    TransferOutcome ReadFromDevice(CTranslation& doc, Progress& progress);

private:
    TargetChooser& m_chooser;
    Ui& m_ui;
};

} // namespace velquist
