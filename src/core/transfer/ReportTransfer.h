#pragma once

#include "transfer/ImageTransferKind.h"
#include "ui/TransferOutcome.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velquist {

class CReport;
class Progress;
class TargetChooser;
class Ui;

// Moves a report definition between its document and one of the controller's five reports as
// one CRC-32-protected image: "SV " + the report's read code reads it in blocks, its write
// code writes it in packets (initiate, header with the total size, one per entry, the end
// record, one per text, and 00 with the CRC), and "LO" follows a write.
class ReportTransfer {
public:
    // "Select Report": the report's index 0..4, nothing when the person cancels.
    using Selection = std::function<std::optional<int>()>;

    // Requests, limits and texts of report `index` (0..4).
    static const ImageTransferKind& Kind(int index);

    ReportTransfer(TargetChooser& chooser, Ui& ui) : m_chooser(chooser), m_ui(ui) {}

    // Sends the definition to the report the person selects. Nothing when no configuration is
    // open or chosen; Refused (after its message) when there is nothing to send or an entry
    // cannot be sent; Failed after the failing packet's message; Cancelled without one
    // (also when the selection is cancelled); Complete only when the controller accepted
    // every packet, the final one with the CRC included. The document is never changed: the
    // form feed it ends with travels only in the image.
    TransferOutcome DumpToDevice(const CReport& report, const Selection& select, Progress& progress);
    // Fills a new document from the report the person selects; Complete only when the whole
    // image arrived, matched its CRC and every entry named a data item the catalogue knows
    // (each one that did not is named in a message).
    TransferOutcome ReadFromDevice(CReport& report, const Selection& select, Progress& progress);

private:
    TargetChooser& m_chooser;
    Ui& m_ui;
};

} // namespace velquist
