#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class CEquationDoc;

// The pieces of a download, in the order they are sent; sizes and texts as the image rules give them.
struct EquationDownloadImage {
    std::vector<std::uint8_t> header; // the 30-byte header record
    std::vector<std::vector<std::uint8_t>> lines; // one 50-byte record per non-comment line
    std::vector<std::uint8_t> endRecord; // 50 zero bytes
    std::vector<std::uint8_t> constants; // constant block incl. its four trailing zero bytes
    std::uint16_t totalSize = 0; // the header's total size (includes the final 00 byte)

    static constexpr std::size_t kHeaderSize = 30;
    static constexpr std::size_t kRecordSize = 50;
    // Limits of the controller's buffers.
    static constexpr std::size_t kMaxConstantBlock = 1000;
    static constexpr std::size_t kMaxTotalSize = 12000;

    // Header, line records, end record, constant block and the final 00 byte: the image as
    // the controller stores it and as a read returns it.
    std::vector<std::uint8_t> Bytes() const;
};

// The first line (from 0) that would not check out if it were typed again, with its error
// ("Error 5 - SYNTAX ERROR"): a line whose temporary lost its defining line would reach the
// controller referring to nothing. Comment lines always check out.
std::optional<std::size_t> FirstInvalidLine(const CEquationDoc& doc, std::string& error);
inline constexpr const char* kInvalidLineText =
    "Line %d does not check out (%s). Correct or delete it before the download.";

// Builds the download image; on a refusal returns std::nullopt and sets `message` to the exact
// text to show ("No Entries Defined. Nothing to download.", "All lines contain comments. Nothing to download.",
// "Constant data exceeds allowable size... reduce number of constants",
// "Equation set too large for destination buffer - reduce size/simplify", kInvalidLineText
// for a line that does not check out). Constant tables start
// empty on every call (they belong to one build only).
std::optional<EquationDownloadImage> BuildEquationImage(const CEquationDoc& doc, std::string& message);

// Decodes an image read from the controller into `doc` (lines appended, then the constant and
// temporary fix-ups, display texts rebuilt). Bounds-checked: returns false with a message on a
// truncated or malformed image, never reads past `image`; the document is then unchanged.
// Operand keys that name no data item are shown through the document's Ui ("Register
// referenced by equation line not found"), read as 0 and counted in `unknownRegisters`.
bool ParseEquationImage(std::span<const std::uint8_t> image, CEquationDoc& doc, std::string& message,
                        int* unknownRegisters = nullptr);

} // namespace velquist
