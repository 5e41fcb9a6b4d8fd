/*
 * Writes one value record in its fixed little-endian layout and reads back every whole record of a
 * byte run, in the same field order.
 */
#include "document/ValueRecord.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"

namespace velquist {

void ValueRecord::Write(ByteWriter& out) const
{
    out.i32le(directoryType);
    out.i32le(index);
    out.i32le(code);
    // Cutting to kTextSize - 1 leaves at least one padding byte after the text.
    out.text(std::string_view(text).substr(0, kTextSize - 1), kTextSize);
    out.i16le(level);
}

std::vector<ValueRecord> ValueRecord::ReadAll(std::span<const std::uint8_t> data)
{
    std::vector<ValueRecord> records;
    ByteReader in(data);
    while (in.remaining() >= kSize) {
        ValueRecord r;
        in.i32le(r.directoryType);
        in.i32le(r.index);
        in.i32le(r.code);
        in.text(kTextSize, r.text);
        in.i16le(r.level);
        records.push_back(std::move(r));
    }
    return records;
}

} // namespace velquist
