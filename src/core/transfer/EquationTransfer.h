#pragma once

#include "transfer/ImageTransferKind.h"
#include "ui/TransferOutcome.h"

namespace velquist {

class CEquationDoc;
class Progress;
class TargetChooser;
class Ui;

// Moves an equation set between its document and a controller as one CRC-32-protected image:
// "SV " 04 12 reads it in blocks, "SV " 04 13 writes it in packets (header, one per line, the
// end record, the constant tables) followed by "SV " 00 with the CRC, and "LO" after a write.
class EquationTransfer {
public:
    // Requests, limits and texts of the equation image.
    static const ImageTransferKind& Kind();

    EquationTransfer(TargetChooser& chooser, Ui& ui) : m_chooser(chooser), m_ui(ui) {}

    // Sends the set. Nothing when no configuration is open or chosen; Refused (after its
    // message) when there is nothing to send or the image is too large; Failed after the failing packet's message; Cancelled without one;
    // Complete only when the controller accepted every packet, the final one included.
    TransferOutcome DumpToDevice(const CEquationDoc& doc, Progress& progress);
    // Fills an empty document from the controller; Complete only when the whole image arrived,
    // matched its CRC and decoded with every register known to the document's catalogue. A
    // failed read may leave lines in the document, which the caller then throws away.
    TransferOutcome ReadFromDevice(CEquationDoc& doc, Progress& progress);

private:
    TargetChooser& m_chooser;
    Ui& m_ui;
};

} // namespace velquist
