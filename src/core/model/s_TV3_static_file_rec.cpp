/*
 * Reads and writes one definition record of a CParam through ByteReader and ByteWriter, with its
 * option texts following it when the parameter has an option list. ReadAll calls Read repeatedly
 * over a file and keeps every record read before the first incomplete one.
 */
#include "model/s_TV3_static_file_rec.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "model/CParam.h"

#include <algorithm>

namespace velquist {

bool s_TV3_static_file_rec::Read(ByteReader& in, CParam& p)
{
    // The fixed part is checked first, so a short tail returns false before any field is read.
    if (in.remaining() < kSize)
        return false;
    in.u16le(p.code);
    in.u16le(p.flags);
    in.u8(p.type);
    in.u8(p.group);
    in.u8(p.ordinal);
    in.u8(p.elements);
    in.f32le(p.minimum);
    in.f32le(p.maximum);
    in.text(kFormatSize, p.format);
    in.u8(p.width);
    in.u8(p.precision);
    in.text(kNameSize, p.name);
    in.text(kDescriptionSize, p.description);
    // Cleared so that a reused CParam keeps no options from an earlier record.
    p.options.clear();
    if (p.HasOptions()) {
        const std::size_t count = std::size_t(p.OptionCount());
        // The declared count is checked against the bytes left before resizing, so a large count
        // in a short file fails instead of growing the list.
        if (in.remaining() < count * kOptionSize)
            return false;
        p.options.resize(count);
        for (std::string& option : p.options)
            in.text(kOptionSize, option);
    }
    return in.ok();
}

void s_TV3_static_file_rec::Write(ByteWriter& out, const CParam& p)
{
    // Each text keeps its terminating NUL inside its field.
    out.u16le(p.code);
    out.u16le(p.flags);
    out.u8(p.type);
    out.u8(p.group);
    out.u8(p.ordinal);
    out.u8(p.elements);
    // An option list is written as held (at most kMaxOptions texts), and its maximum says so,
    // so that a hostile declared count does not blow the record up.
    const std::size_t options = p.HasOptions() ? std::min(p.options.size(), std::size_t(CParam::kMaxOptions)) : 0;
    out.f32le(p.minimum);
    // Maximum is rewritten from the count held, so 3 options store 2.0, matching the maximum + 1
    // texts that follow.
    out.f32le(p.HasOptions() ? float(options) - 1.0f : p.maximum);
    out.text(std::string_view(p.format).substr(0, kFormatSize - 1), kFormatSize);
    out.u8(p.width);
    out.u8(p.precision);
    out.text(std::string_view(p.name).substr(0, kNameSize - 1), kNameSize);
    out.text(std::string_view(p.description).substr(0, kDescriptionSize - 1), kDescriptionSize);
    for (std::size_t i = 0; i < options; ++i)
        out.text(std::string_view(p.options[i]).substr(0, kOptionSize - 1), kOptionSize);
}

std::vector<std::unique_ptr<CParam>> s_TV3_static_file_rec::ReadAll(std::span<const std::uint8_t> file)
{
    std::vector<std::unique_ptr<CParam>> records;
    ByteReader in(file);
    while (in.remaining() > 0) {
        auto p = std::make_unique<CParam>();
        if (!Read(in, *p))
            break;
        records.push_back(std::move(p));
    }
    return records;
}

} // namespace velquist
