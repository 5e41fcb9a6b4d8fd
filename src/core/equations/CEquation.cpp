#include "equations/CEquation.h"

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "equations/EquationTables.h"

#include <cmath>

namespace velquist {

namespace {

// Rows that moved when the destination table grew from 38 to 78 digital outputs.
constexpr int kOldFirstMovedRow = 42;
constexpr int kRowShift = 40;

bool isWhole(double v, double low, double high) { return v >= low && v <= high && std::floor(v) == v; }

} // namespace

bool CEquation::IsComment() const { return destination == EquationTables::kComment; }

void CEquation::Store(ArchiveWriter& ar) const
{
    ByteWriter& out = ar.bytes();
    out.i32le(destination);
    if (IsComment()) {
        ar.writeString(text);
        return;
    }
    out.i16le(destinationIndex);
    for (int i = 0; i < kSlots; ++i) {
        out.f64le(values[std::size_t(i)]);
        out.i32le(kinds[std::size_t(i)]);
        out.i32le(operators[std::size_t(i)]);
    }
    out.i32le(disabled);
}

void CEquation::Load(ArchiveReader& ar, bool revisionZero)
{
    *this = CEquation();
    destination = ar.readI32();
    if (revisionZero && destination >= kOldFirstMovedRow)
        destination += kRowShift;
    if (IsComment()) {
        text = ar.readString();
        return;
    }
    destinationIndex = ar.readI16();
    for (std::size_t i = 0; i < kSlots; ++i) {
        values[i] = ar.readF64();
        kinds[i] = ar.readI32();
        operators[i] = ar.readI32();
        if (revisionZero && kinds[i] == Register && values[i] >= kOldFirstMovedRow * 256.0)
            values[i] += kRowShift * 256.0;
    }
    disabled = ar.readI32();
    checkFields();
}

// Every later step indexes the tables with these fields, so a value they cannot hold refuses
// the file instead of reaching them.
void CEquation::checkFields() const
{
    if (!EquationTables::IsValidRow(destination))
        throw ArchiveError("equation line with an unknown destination");
    for (std::size_t i = 0; i < kSlots; ++i) {
        const double v = values[i];
        bool ok = true;
        switch (kinds[i]) {
        // An unused slot's number is never read, but a NaN there would make the line unequal
        // to itself after a load.
        case None: ok = !std::isnan(v); break;
        case NamedConstant: ok = isWhole(v, 0, EquationTables::kNamedConstantCount - 1); break;
        case IntegerConstant: ok = isWhole(v, 0, 255); break;
        case FloatConstant: ok = std::isfinite(v); break;
        case DataItem: ok = isWhole(v, 0, 0xFFFFFFFF); break;
        case Register: ok = isWhole(v, 0, EquationTables::kRegisterRows * 256.0 - 1); break;
        case TempBool:
        case TempFloat: ok = isWhole(v, 0, 0x7FFF); break;
        default: ok = false;
        }
        if (!ok)
            throw ArchiveError("equation line with an unusable operand");
        const std::int32_t op = operators[i];
        if ((op & ~(0xFF | kNotFlag)) != 0 || (op & 0xFF) >= EquationTables::kOperatorCount)
            throw ArchiveError("equation line with an unknown operator");
    }
}

} // namespace velquist
