#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class ByteReader;
class ByteWriter;

// One program-code value as the .T3X file and the "VelquistREZAData" clipboard carry it,
// 54 bytes little-endian:
//   0 directory type i32 | 4 value index (the instance on the clipboard) i32 | 8 code i32
//   12 value text[40], NUL-padded, at most 39 characters | 52 security level i16 (-1 = none)
struct ValueRecord {
    static constexpr std::size_t kSize = 54;
    static constexpr std::size_t kTextSize = 40;

    std::int32_t directoryType = 0;
    std::int32_t index = 0;
    std::int32_t code = 0;
    std::string text;
    std::int16_t level = -1;

    void Write(ByteWriter& out) const;
    // Every whole record of `data`; a partial last record is dropped.
    static std::vector<ValueRecord> ReadAll(std::span<const std::uint8_t> data);
    // A level outside 1..5 (0..4) is taken as "not set".
    int SecurityLevel() const { return (level >= 0 && level <= 4) ? level : -1; }
};

} // namespace velquist
