/*
 * Builds the byte image an equation set is downloaded as, and parses an image read back from the
 * controller into a document. BuildEquationImage checks every line and encodes each non-comment
 * line into a numbered 50-byte record, while EquationRecord fills the constant tables. It then
 * packs those tables into the constant block and sizes the header from the result.
 * ParseEquationImage walks the records until the decoder reports the end record and reads the
 * constant tables after it. FixUp then swaps table indexes for constants and line positions for
 * temporary numbers before the lines are appended. The document changes only when every step
 * succeeds.
 */
#include "equations/EquationImage.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationConstants.h"
#include "equations/EquationParser.h"
#include "equations/EquationRecord.h"
#include "equations/EquationTables.h"
#include "equations/EquationText.h"
#include "text/Format.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace velquist {

namespace {

using T = EquationTables;

// Type words that open the floating and integer tables of the constant block; readConstants treats
// any type other than the integer one as floating.
constexpr std::uint16_t kFloatTable = 0x0014;
constexpr std::uint16_t kIntegerTable = 0x0019;
constexpr std::uint8_t kHeaderFormat = 0x05;
constexpr std::uint16_t kHeaderLimit = 0x01F4;

// The constant block: the floating table, the integer table (each only when it has entries)
// and four zero bytes. An odd number of constant bytes gets one more integer entry 0.
std::vector<std::uint8_t> constantBlock(EquationConstants& constants)
{
    // Floats take four bytes and integers one, and each table header and the closing zeros take
    // four, so this pad keeps the whole block an even length. For example, 3 integers and 1 float
    // give 7 bytes, so a fourth integer 0 is added. The pad goes into the caller's tables.
    if ((constants.integers.size() + 4 * constants.floats.size()) % 2 != 0)
        constants.integers.push_back(0);
    ByteWriter out;
    if (!constants.floats.empty()) {
        out.u16be(kFloatTable);
        out.u16be(std::uint16_t(constants.floats.size()));
        for (double v : constants.floats)
            out.f32be(float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX))));
    }
    if (!constants.integers.empty()) {
        out.u16be(kIntegerTable);
        out.u16be(std::uint16_t(constants.integers.size()));
        for (double v : constants.integers)
            out.u8(std::uint8_t(std::clamp(v, 0.0, 255.0)));
    }
    // These four zero bytes read as type 0 with count 0, the terminator readConstants stops at.
    out.u32be(0);
    return out.take();
}

std::vector<std::uint8_t> headerRecord(const CEquationDoc& doc, std::uint16_t total)
{
    ByteWriter out;
    out.text("EQUATIONS", 20); //  0: name
    // The byte is the inverse of the flag: 1 when the lines start enabled.
    out.u8(doc.DisableAll() ? 0 : 1); // 20: lines start enabled
    out.u8(kHeaderFormat); // 21
    out.u16be(total); // 22: total size
    out.u16be(std::uint16_t(doc.Lines().size())); // 24: lines, comments included
    out.u16be(kHeaderLimit); // 26
    out.u16be(0); // 28
    return out.take();
}

// Replaces table indexes by the constants and line positions by temporaries; false with a
// message when an index or position points nowhere.
class FixUp {
public:
    // Temporaries already assigned in the document are marked used, so the numbers handed to
    // decoded lines, which are appended after them, do not clash with them.
    FixUp(std::vector<CEquation>& lines, const std::vector<CEquation>& existing, const EquationConstants& constants)
        : m_lines(lines), m_constants(constants)
    {
        for (const CEquation& line : existing)
            noteUsed(line);
    }

    bool Run(std::string& message)
    {
        for (std::size_t n = 0; n < m_lines.size(); ++n) {
            for (std::size_t s = 0; s < CEquation::kSlots; ++s) {
                if (!slot(m_lines[n], s)) {
                    message = Format("The equation set read from the controller is damaged: line %d refers to a "
                                     "constant or line that it does not hold.",
                                     int(n + 1));
                    return false;
                }
            }
        }
        return true;
    }

private:
    void noteUsed(const CEquation& line)
    {
        if (line.destination == T::kTempBool)
            m_usedBool.insert(line.destinationIndex);
        if (line.destination == T::kTempFloat)
            m_usedFloat.insert(line.destinationIndex);
    }

    // The index must lie in 0..size-1: with three entries, index 3 or -1 is refused and nothing is
    // written.
    static bool entry(const std::vector<double>& table, double index, double& value)
    {
        if (index < 0 || index >= double(table.size()))
            return false;
        value = table[std::size_t(index)];
        return true;
    }

    bool slot(CEquation& line, std::size_t s)
    {
        double& v = line.values[s];
        switch (line.kinds[s]) {
        // v supplies the index (passed by value) and then receives the constant itself.
        case CEquation::IntegerConstant: return entry(m_constants.integers, v, v);
        case CEquation::FloatConstant: return entry(m_constants.floats, v, v);
        case CEquation::TempBool: return temporary(v, T::kTempBool, m_usedBool, m_nextBool);
        case CEquation::TempFloat: return temporary(v, T::kTempFloat, m_usedFloat, m_nextFloat);
        default: return true;
        }
    }

    // The referred line becomes the temporary (numbered in order of first reference) when it
    // had no assignment; a line that assigns elsewhere cannot be a temporary.
    bool temporary(double& v, int row, std::set<int>& used, int& next)
    {
        if (v < 0 || v >= double(m_lines.size()))
            return false;
        CEquation& defining = m_lines[std::size_t(v)];
        if (defining.destination == T::kNotUsed) {
            // next is not advanced after a claim; the used set makes the next search skip it.
            while (used.count(next))
                ++next;
            defining.destination = row;
            defining.destinationIndex = std::int16_t(next);
            used.insert(next);
        } else if (defining.destination != row) {
            return false;
        }
        v = defining.destinationIndex;
        return true;
    }

    std::vector<CEquation>& m_lines;
    const EquationConstants& m_constants;
    std::set<int> m_usedBool, m_usedFloat;
    int m_nextBool = 1, m_nextFloat = 1;
};

// Reads tables until a type-0, count-0 header. A count that runs past the data breaks out of the
// table, and in.ok() then reports the truncation.
bool readConstants(ByteReader& in, EquationConstants& constants, std::string& message)
{
    for (;;) {
        std::uint16_t type = 0, count = 0;
        if (!in.u16be(type) || !in.u16be(count)) {
            message = "The equation set read from the controller is damaged: it ends inside its constant tables.";
            return false;
        }
        if (type == 0 && count == 0)
            return true;
        for (std::uint16_t i = 0; i < count; ++i) {
            if (type == kIntegerTable) {
                std::uint8_t b = 0;
                if (!in.u8(b))
                    break;
                constants.integers.push_back(b);
            } else {
                float f = 0;
                if (!in.f32be(f))
                    break;
                // An infinite or NaN constant ends the parse with nothing added to the document.
                if (!std::isfinite(f)) {
                    message = "The equation set read from the controller is damaged: a constant is not a number.";
                    return false;
                }
                constants.floats.push_back(f);
            }
        }
        if (!in.ok()) {
            message = "The equation set read from the controller is damaged: it ends inside its constant tables.";
            return false;
        }
    }
}

} // namespace

std::vector<std::uint8_t> EquationDownloadImage::Bytes() const
{
    // The pieces are joined in sending order; the single 0 byte at the end is the one counted in
    // totalSize.
    std::vector<std::uint8_t> all(header);
    for (const auto& line : lines)
        all.insert(all.end(), line.begin(), line.end());
    all.insert(all.end(), endRecord.begin(), endRecord.end());
    all.insert(all.end(), constants.begin(), constants.end());
    all.push_back(0);
    return all;
}

std::optional<std::size_t> FirstInvalidLine(const CEquationDoc& doc, std::string& error)
{
    const auto& lines = doc.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].IsComment())
            continue;
        // Validation works on a copy, leaving the document's line untouched, and the expression is
        // rebuilt from the stored fields as if the line were typed again.
        CEquation copy = lines[i];
        if (!EquationParser::ValidateLine(copy, EquationText::ExpressionText(lines[i]), doc, error))
            return i;
    }
    return std::nullopt;
}

std::optional<EquationDownloadImage> BuildEquationImage(const CEquationDoc& doc, std::string& message)
{
    // Checks run in a fixed order: empty set, an invalid line, all lines comments, constant block
    // size, total size; the first failure sets message.
    const auto& lines = doc.Lines();
    if (lines.empty()) {
        message = "No Entries Defined. Nothing to download.";
        return std::nullopt;
    }
    std::string error;
    if (const auto bad = FirstInvalidLine(doc, error)) {
        message = Format(kInvalidLineText, int(*bad + 1), error.c_str());
        return std::nullopt;
    }
    EquationDownloadImage image;
    EquationConstants constants;
    // number counts only the lines that get a record, so with a comment on the first line the
    // second line becomes record 1.
    std::uint16_t number = 0;
    for (const CEquation& line : lines) {
        if (line.IsComment())
            continue;
        // EncodeLine appends this line's constants to the shared tables, so the constant block can
        // only be built after the loop.
        auto record = EquationRecord::EncodeLine(line, doc, constants);
        ++number;
        // Bytes 0..1 and 2..3: the record's number, from 1; comments take none.
        record[0] = record[2] = std::uint8_t(number >> 8);
        record[1] = record[3] = std::uint8_t(number & 0xFF);
        image.lines.emplace_back(record.begin(), record.end());
    }
    if (image.lines.empty()) {
        message = "All lines contain comments. Nothing to download.";
        return std::nullopt;
    }
    image.constants = constantBlock(constants);
    if (image.constants.size() > EquationDownloadImage::kMaxConstantBlock) {
        message = "Constant data exceeds allowable size... reduce number of constants";
        return std::nullopt;
    }
    // Example: two records with one float and one integer constant. The integer table is padded to
    // 2 entries, so the block is 8 + 6 + 4 = 18 bytes, and total = 30 + 50 × 3 + 18 + 1 = 199. The
    // + 1 in the record count is the end record.
    const std::size_t total = EquationDownloadImage::kHeaderSize +
                              EquationDownloadImage::kRecordSize * (image.lines.size() + 1) + image.constants.size() +
                              1;
    // The header counts every line in 16 bits, comments included.
    if (total > EquationDownloadImage::kMaxTotalSize || lines.size() > 0xFFFF) {
        message = "Equation set too large for destination buffer - reduce size/simplify";
        return std::nullopt;
    }
    // The cast is lossless because total was just checked against 12000.
    image.totalSize = std::uint16_t(total);
    image.header = headerRecord(doc, image.totalSize);
    image.endRecord.assign(EquationDownloadImage::kRecordSize, 0);
    return image;
}

bool ParseEquationImage(std::span<const std::uint8_t> image, CEquationDoc& doc, std::string& message,
                        int* unknownRegisters)
{
    // Checking the header length first keeps pos at or below image.size(), so the subtraction in
    // the loop cannot wrap.
    if (image.size() < EquationDownloadImage::kHeaderSize) {
        message = "The equation set read from the controller is damaged: it is shorter than its header.";
        return false;
    }
    std::vector<CEquation> lines;
    EquationRecord::DecodeNotes notes;
    std::size_t pos = EquationDownloadImage::kHeaderSize;
    for (;;) {
        if (image.size() - pos < EquationDownloadImage::kRecordSize) {
            message = Format("The equation set read from the controller is damaged: it ends inside line %d.",
                             int(lines.size() + 1));
            return false;
        }
        const auto record = image.subspan(pos).first<EquationRecord::kSize>();
        pos += EquationDownloadImage::kRecordSize;
        auto line = EquationRecord::DecodeLine(record, doc.Catalogue(), doc.GetUi(), notes);
        if (!line) {
            // A record decoded to nothing with no error is the end record; one with an error
            // refuses the image.
            if (notes.error.empty())
                break; // the end record
            message = "The equation set read from the controller cannot be shown: " + notes.error + ".";
            return false;
        }
        lines.push_back(std::move(*line));
    }
    // The constant tables start right after the end record.
    ByteReader in(image.subspan(pos));
    EquationConstants constants;
    if (!readConstants(in, constants, message))
        return false;
    // FixUp changes only the decoded lines; it reads the document's lines just to avoid reusing
    // their temporary numbers.
    if (!FixUp(lines, doc.Lines(), constants).Run(message))
        return false;
    for (CEquation& line : lines)
        line.text = EquationText::DisplayText(line, doc.Catalogue());
    // Appending is the only step that changes the document, and it comes after every check, so an
    // earlier refusal leaves the document as it was.
    doc.Lines().insert(doc.Lines().end(), lines.begin(), lines.end());
    if (unknownRegisters)
        *unknownRegisters = notes.unknownKeys;
    return true;
}

} // namespace velquist
