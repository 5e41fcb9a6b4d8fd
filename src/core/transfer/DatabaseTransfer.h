#pragma once

#include "transfer/ImageTransferKind.h"
#include "ui/TransferOutcome.h"

namespace velquist {

class CDatabase;
class Progress;
class TargetChooser;
class Ui;

// Moves a driver database between its document and a controller as one CRC-32-protected
// image: "SV " 04 18 reads it in blocks, "SV " 04 19 writes it in packets of at most 507 bytes
// before the CRC (the first carries the image's length, the last ends with the extra 0 byte
// and the CRC), and "LO" after a write.
class DatabaseTransfer {
public:
    static constexpr const char* kNothingToSendText = "No entries defined... nothing to download";
    static constexpr const char* kDownloadedText = "Database downloaded successfully";
    // A packet's head, its records and their 0 bytes stay within this many bytes.
    static constexpr std::size_t kMaxPacket = 507;

    // Requests, limits and texts of the database image.
    static const ImageTransferKind& Kind();

    DatabaseTransfer(TargetChooser& chooser, Ui& ui) : m_chooser(chooser), m_ui(ui) {}

    // Sends every record. Refused (after its message) when there are none; Nothing when no
    // configuration is open or chosen; Failed after the failing packet's message; Cancelled
    // without one; Complete only when the controller accepted every packet, the CRC included.
    TransferOutcome DumpToDevice(const CDatabase& doc, Progress& progress);
    // Fills a fresh document from the controller; Complete only when the whole image arrived
    // and matched its CRC. Nothing is added to the document otherwise.
    TransferOutcome ReadFromDevice(CDatabase& doc, Progress& progress);

private:
    TargetChooser& m_chooser;
    Ui& m_ui;
};

} // namespace velquist
