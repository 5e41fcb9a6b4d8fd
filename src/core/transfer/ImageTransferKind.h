#pragma once

#include <cstddef>
#include <cstdint>

namespace velquist {

// What tells one binary image kind (equation set, report, translation, driver database) from
// another in a transfer: its request codes, its limit, the checks its target must pass and
// the texts it shows. The block reader, the packet writer and the target chooser do the rest
// the same way for every kind.
struct ImageTransferKind {
    // "SV " and these two bytes head every request: read (blocks) and write (packets).
    std::uint16_t readCode = 0;
    std::uint16_t writeCode = 0;
    // The largest image a read takes: a larger announced size is refused before any block.
    std::size_t maxImage = 65000;
    // What the image is called in the text of a refused oversized read ("equation set").
    const char* imageName = "";

    // Target checks. A write (or read) may ask the controller to accept programming; a kind
    // whose image depends on the firmware asks for the same model and revision as this
    // program, refusing otherwise with `sameModelRevision`.
    bool readNeedsFullAccess = false;
    bool writeNeedsFullAccess = false;
    const char* sameModelRevision = nullptr;

    // Reading.
    const char* readCaption = "";
    const char* readText = "Uploading...";
    const char* initiateReadFailed = ""; // ReportError prefix: block 0 failed or was too short
    const char* blockReadFailed = ""; // ReportError prefix: a data block failed
    const char* allocationFailed = ""; // message: no room for the image
    const char* crcMismatch = ""; // message
    // Set the progress to the whole image and pump once more after the CRC matched; a
    // cancel then still stops the read.
    bool pumpAfterCrc = false;

    // Writing.
    const char* writeCaption = "";
    const char* writeText = "Sending...";
    const char* initiateWriteFailed = ""; // ReportError prefix of the initiate packet
    const char* finalReplyFailed = ""; // ReportError prefix of the final packet
    // A final reply that timed out is awaited once more before the write counts as failed.
    bool retryFinalOnTimeout = false;
};

} // namespace velquist
