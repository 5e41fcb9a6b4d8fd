#pragma once

#include "equations/CEquation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velquist {

class CEquationDoc;
class DataItemCatalogue;
class Ui;
struct EquationConstants;

// The controller's 50-byte record of one equation line (big-endian):
//   0  u16  line number        2  u16  line number again   4  u8  1 = enabled
//   5  5 x u8 operand kinds   10  5 x u32 operand values   30  4 x u32 operator words
//  46  4 zero bytes
class EquationRecord {
public:
    static constexpr std::size_t kSize = 50;
    using Bytes = std::array<std::uint8_t, kSize>;

    // Operand kind bytes of the record.
    static constexpr std::uint8_t kTempBoolKind = 0x0A;
    static constexpr std::uint8_t kTempFloatKind = 0x0C;
    static constexpr std::uint8_t kFloatKind = 0x14;
    static constexpr std::uint8_t kIntegerKind = 0x19;
    static constexpr std::uint8_t kKeyKind = 0xFD;

    // Bytes the line adds to the constant tables: 1 per integer (and boolean named) constant,
    // 4 per floating one (and PI, E), up to the first empty operand slot.
    static int ConstantBytes(const CEquation& line);

    // The record of a line that is not a comment; bytes 0..3 (the line number) stay zero for
    // the transfer to fill. Constants are appended to `constants`; temporaries are found in
    // `set`. The IF moves behind its condition and an assigned result gets ":=" and the
    // register's key, as the controller evaluates them.
    static Bytes EncodeLine(const CEquation& line, const CEquationDoc& set, EquationConstants& constants);

    // What decoding a record found besides the line.
    struct DecodeNotes {
        int unknownKeys = 0; // operand keys that name no data item (taken as 0)
        std::string error; // why the record has no line, when it is not the end record
    };
    // The line of a record; nothing at the end record (both line numbers zero) or, with
    // notes.error set, for a record no line can express (an unknown operator code, an
    // assignment to something that is not an output register). Constant operands hold table
    // indexes and temporaries line positions until the image's fix-up replaces them.
    static std::optional<CEquation> DecodeLine(std::span<const std::uint8_t, kSize> record,
                                               const DataItemCatalogue* catalogue, Ui* ui, DecodeNotes& notes);
};

} // namespace velquist
