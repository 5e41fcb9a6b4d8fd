#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velquist {

class ArchiveReader;
class ArchiveWriter;

// One equation line: up to five operands joined by up to four operators, and the register
// that receives the result (a row of the destination table with its register number).
// A comment line (destination <COMMENT>) holds only its text.
class CEquation {
public:
    static constexpr int kSlots = 5;
    // Operator slots 0..3 carry operators; slot 4 only lets the parser see a fifth one.
    static constexpr int kOperatorSlots = 4;
    // Bit of an operator slot: NOT applies to the operand that follows.
    static constexpr std::int32_t kNotFlag = 0x100;
    static constexpr std::uint16_t kSchema = 0;
    static constexpr const char* kClassName = "CEquation";
    // Every comment text begins with this.
    static constexpr std::string_view kCommentPrefix = ";  ";

    enum Kind : std::int32_t {
        None = 0,
        NamedConstant = 1, // value: index into the named-constant table
        IntegerConstant = 2, // value: 0..255
        FloatConstant = 3, // value: the number
        DataItem = 4, // value: item reference key (element index 1-based)
        Register = 5, // value: row * 256 + register number
        TempBool = 6, // value: the temporary's number
        TempFloat = 7,
    };

    // The line's display text; for a comment line the comment itself.
    std::string text = "New Equation";
    std::int32_t destination = 0;
    std::int16_t destinationIndex = 0;
    // 1 = downloaded but disabled in the controller.
    std::int32_t disabled = 0;
    std::array<double, kSlots> values{};
    std::array<std::int32_t, kSlots> kinds{};
    // Low byte: operator index; kNotFlag: NOT on the operand that follows.
    std::array<std::int32_t, kSlots> operators{};

    bool IsComment() const;
    void SetDisabled(bool on) { disabled = on ? 1 : 0; }

    int OperatorIndex(int slot) const { return operators[std::size_t(slot)] & 0xFF; }
    bool HasNot(int slot) const { return (operators[std::size_t(slot)] & kNotFlag) != 0; }

    // The line's part of the .EQX file (after its object tag). A non-comment line's text is
    // not stored: the document rebuilds it from the fields.
    void Store(ArchiveWriter& ar) const;
    // Throws ArchiveError on a field the tables cannot hold (a damaged file). A file of
    // revision 0 predates the 78 digital outputs: its rows from 42 on move up by 40.
    void Load(ArchiveReader& ar, bool revisionZero);

    bool operator==(const CEquation&) const = default;

private:
    void checkFields() const;
};

} // namespace velquist
