#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace velquist {

class ByteReader;
class ByteWriter;
class CParam;

// The definition record of PARAM.DAT and the .SD3 files: 220 bytes, little-endian, then
// 42 bytes per option text when the record has an option list.
//   0 code u16 | 2 flags u16 | 4 type | 5 group | 6 ordinal | 7 elements | 8 minimum f32
//   12 maximum f32 | 16 format[10] | 26 width | 27 precision | 28 name[42]
//   70 description[150] | 220 options[42] x (maximum + 1), only with flag 01
struct s_TV3_static_file_rec {
    static constexpr std::size_t kSize = 220;
    static constexpr std::size_t kOptionSize = 42;
    static constexpr std::size_t kFormatSize = 10;
    static constexpr std::size_t kNameSize = 42;
    static constexpr std::size_t kDescriptionSize = 150;

    // Reads one record; false (and `param` unspecified) when the record is not complete.
    static bool Read(ByteReader& in, CParam& param);
    static void Write(ByteWriter& out, const CParam& param);

    // Every complete record of a file, in file order; reading stops at the first record that
    // cannot be read completely.
    static std::vector<std::unique_ptr<CParam>> ReadAll(std::span<const std::uint8_t> file);
};

} // namespace velquist
