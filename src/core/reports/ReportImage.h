#pragma once

#include "reports/ReportItem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class CReport;
class DataItemCatalogue;

// The report as the controller stores it: a 50-byte header record (lines per page, columns),
// one 50-byte record per entry, a record of zeros, the texts of the text entries each with its
// NUL, and the final 00 byte. Multi-byte fields are most significant byte first. Pure
// functions: built from a document, parsed into one, tested and fuzzed without a port.
class ReportImage {
public:
    static constexpr std::size_t kRecordSize = 50;
    static constexpr std::size_t kFormatSize = 24;
    // The controller's buffer; a larger report is refused before anything is sent.
    static constexpr std::size_t kMaxImage = 65000;
    // Bytes 5 and 6 of the header hold the page size.
    static constexpr int kMaxPageSize = 255;

    // Entry codes at byte 30 of a record.
    static constexpr std::uint32_t kCodeOffsetValue = 0xFFF2; // value indexed by the reference's value
    static constexpr std::uint32_t kCodeRunValue = 0xFFF3; // value of transaction/batch/product/bay run data
    static constexpr std::uint32_t kCodeValueText = 0xFFF7; // option text of a value
    static constexpr std::uint32_t kCodeText = 0xFFF8; // user texts and descriptions, with their text
    static constexpr std::uint32_t kCodeDescription = 0xFFF9; // accepted when reading
    static constexpr std::uint32_t kCodeValue = 0xFFFC;

    // The pieces of a download, in the order they are sent.
    struct Download {
        std::vector<std::uint8_t> header;
        std::vector<std::vector<std::uint8_t>> entries;
        std::vector<std::uint8_t> endRecord;
        std::vector<std::vector<std::uint8_t>> texts; // each with its NUL
        std::uint32_t totalSize = 0; // everything above and the final 00 byte

        // The image as the controller keeps it and a read returns it.
        std::vector<std::uint8_t> Bytes() const;
    };

    // The download of a report. A report that ends with a form feed sends one more user text
    // holding the form-feed character, on the last entry's line in the last column; the
    // document is not touched for it. Nothing, with the message to show, when the report has
    // no entries, does not fit the controller, or has an entry that cannot be sent (a value
    // or a reference whose data item the catalogue does not know would end the entries early
    // or point the controller elsewhere).
    static std::optional<Download> Build(const CReport& report, std::string& message);

    // One entry's record; `textIndex` is its text's place in the text area (text entries).
    static std::vector<std::uint8_t> EncodeEntry(const ReportItem& entry, std::uint32_t textIndex,
                                                 const DataItemCatalogue* catalogue);
    // The entry code the entry is sent with.
    static std::uint32_t EntryCode(const ReportItem& entry);

    // A record read back as an entry. `problem` names what the entry lost (a data item the
    // catalogue does not know, an entry code this program does not know); empty when none.
    static ReportItem DecodeEntry(std::span<const std::uint8_t, kRecordSize> record, const DataItemCatalogue* catalogue,
                                  std::string& problem);

    // Fills `report` (which should be new) from an image read from the controller: page
    // size, entries, their texts and the form-feed flag. False with `message` and the report
    // unchanged when the image is malformed; the entries that lost something are named in
    // `problems`, one message each.
    static bool Parse(std::span<const std::uint8_t> image, CReport& report, std::string& message,
                      std::vector<std::string>& problems);
};

} // namespace velquist
