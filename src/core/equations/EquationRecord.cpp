#include "equations/EquationRecord.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationConstants.h"
#include "equations/EquationTables.h"
#include "equations/EquationText.h"
#include "model/DataItemCatalogue.h"
#include "text/Format.h"
#include "ui/Ui.h"

#include <algorithm>

namespace velquist {

namespace {

using T = EquationTables;

// Groups of the data items that destinations and registers are.
constexpr int kSystemCommandsGroup = 30; // user alarm (type 6), timers (type 7)
constexpr int kDigitalOutputsGroup = 31;
constexpr int kUserDataGroup = 32;
constexpr int kAnalogOutputsGroup = 35;
constexpr int kAlarmType = 6;
constexpr int kTimerType = 7;
constexpr int kBooleanType = 6;
// Digital output n is element 0x2A + n (0-based) of its item, 0x2B + n once 1-based.
constexpr int kDigitalOutputElementBase = 43;

constexpr std::size_t kKindsOffset = 5;
constexpr std::size_t kValuesOffset = 10;
constexpr std::size_t kWordsOffset = 30;

struct Operand {
    std::uint8_t kind = 0;
    std::uint32_t value = 0;
};

bool isUnary(std::int32_t slot) { return T::Operators()[std::size_t(slot & 0xFF)].unary; }
int indexOf(std::int32_t slot) { return slot & 0xFF; }

std::uint32_t wordOf(std::int32_t slot)
{
    return T::Operators()[std::size_t(slot & 0xFF)].code + ((slot & CEquation::kNotFlag) ? T::kNotCodeOffset : 0);
}

int typeOf(std::uint32_t key) { return int((key >> 24) & 0x0F); }
int groupOf(std::uint32_t key) { return int((key >> 16) & 0xFF); }
int ordinalOf(std::uint32_t key) { return int((key >> 8) & 0xFF); }

// The encoder's state for one line.
class Encoder {
public:
    Encoder(const CEquation& line, const CEquationDoc& set, EquationConstants& constants)
        : m_line(line), m_set(set), m_constants(constants)
    {
    }

    EquationRecord::Bytes Run()
    {
        int opCount = 0;
        for (int s = 0; s < CEquation::kOperatorSlots; ++s)
            if (m_line.OperatorIndex(s) != T::kNull)
                opCount = s + 1;
        for (int s = 0; s < CEquation::kSlots; ++s)
            if (m_line.kinds[std::size_t(s)] != CEquation::None)
                m_operandCount = s + 1;
        m_words.fill(wordOf(T::kIf));
        for (int s = 0; s < CEquation::kOperatorSlots; ++s)
            m_w[std::size_t(s)] = m_line.operators[std::size_t(s)] & (0xFF | CEquation::kNotFlag);
        m_assigned = T::IsAssigned(m_line.destination);
        if (m_assigned) {
            ++opCount;
            ++m_operandCount;
        }
        // A lone operand that is not assigned still needs an operation to be evaluated.
        if (m_operandCount == 1 && opCount == 0)
            m_w[0] = m_line.destination == T::kTempBool ? T::kIf : T::kAnop;

        bool handled = false;
        for (int i = 0; i < CEquation::kSlots; ++i) {
            m_operands[std::size_t(i)] = encodeOperand(i);
            if (i >= CEquation::kOperatorSlots)
                continue;
            m_words[std::size_t(i)] = wordOf(m_w[std::size_t(i)]);
            if (indexOf(m_w[std::size_t(i)]) == T::kNull && !handled) {
                int e = i;
                endOfExpression(e);
                handled = true;
                i = e; // the loop goes on at e + 1
            }
        }
        // Four operators leave no NULL word: the IF still has to move behind its condition.
        if (!handled) {
            int e = CEquation::kOperatorSlots;
            endOfExpression(e);
        }
        return bytes();
    }

private:
    Operand encodeOperand(int i)
    {
        const double v = m_line.values[std::size_t(i)];
        switch (m_line.kinds[std::size_t(i)]) {
        case CEquation::NamedConstant: {
            const int index = std::clamp(int(v), 0, T::kNamedConstantCount - 1);
            const double value = T::NamedConstants()[std::size_t(index)].value;
            return index >= T::kFirstFloatingNamedConstant ? floating(value) : integer(value);
        }
        case CEquation::IntegerConstant: return integer(v);
        case CEquation::FloatConstant: return floating(v);
        case CEquation::DataItem: {
            const auto key = std::uint32_t(v);
            // The controller counts elements from 0.
            return {EquationRecord::kKeyKind, (key & 0xFF) != 0 ? key - 1 : key};
        }
        case CEquation::Register: {
            const int value = int(v);
            return {EquationRecord::kKeyKind, T::DestinationKey(value >> 8, value & 0xFF)};
        }
        case CEquation::TempBool:
            return {EquationRecord::kTempBoolKind, std::uint32_t(m_set.FindTempDefinition(T::kTempBool, int(v)) - 1)};
        case CEquation::TempFloat:
            return {EquationRecord::kTempFloatKind, std::uint32_t(m_set.FindTempDefinition(T::kTempFloat, int(v)) - 1)};
        default: return {};
        }
    }

    Operand integer(double value)
    {
        m_constants.integers.push_back(value);
        return {EquationRecord::kIntegerKind, std::uint32_t(m_constants.integers.size() - 1)};
    }

    Operand floating(double value)
    {
        m_constants.floats.push_back(value);
        return {EquationRecord::kFloatKind, std::uint32_t(m_constants.floats.size() - 1)};
    }

    void endOfExpression(int& e)
    {
        if (indexOf(m_w[0]) == T::kIf)
            moveIf(e);
        if (m_assigned && e < CEquation::kOperatorSlots)
            assign(e);
    }

    // The controller takes "value IF condition" as condition first, IF after it.
    void moveIf(int& e)
    {
        const Operand saved = m_operands[0];
        const bool unary1 = isUnary(m_w[1]);
        const bool null1 = indexOf(m_w[1]) == T::kNull;
        if (!unary1)
            for (std::size_t s = 0; s + 1 < CEquation::kSlots; ++s)
                m_operands[s] = m_operands[s + 1];
        if (!null1)
            for (std::size_t s = 0; s + 1 < CEquation::kOperatorSlots; ++s)
                m_words[s] = m_words[s + 1];
        m_operands[CEquation::kSlots - 1] = {};
        m_words[CEquation::kOperatorSlots - 1] = wordOf(T::kNull);
        m_words[std::size_t(e - 1)] = wordOf(T::kIf);
        m_operands[std::size_t(e)] = saved;
        // Behind a unary operator the condition's operands are slots 1.. and the value slot 0:
        // the value goes after them. (With one condition operand this is a swap of slots 0
        // and 1; a plain swap would put the value in the middle of a longer condition.)
        if (unary1)
            std::rotate(m_operands.begin(), m_operands.begin() + 1, m_operands.begin() + e);
        if (null1 && e < CEquation::kOperatorSlots) {
            m_words[std::size_t(e)] = wordOf(T::kIf);
            ++e;
        }
    }

    void assign(int& e)
    {
        m_words[std::size_t(e)] = wordOf(T::kAssign);
        const int target = std::min(m_operandCount, CEquation::kSlots) - 1;
        m_operands[std::size_t(target)] = {EquationRecord::kKeyKind,
                                           T::DestinationKey(m_line.destination, m_line.destinationIndex)};
        if (target + 1 < CEquation::kSlots)
            m_operands[std::size_t(target + 1)] = {};
        if (e < CEquation::kOperatorSlots - 1)
            m_words[std::size_t(e + 1)] = wordOf(T::kNull);
        ++e;
    }

    EquationRecord::Bytes bytes() const
    {
        ByteWriter out;
        out.u16be(0); // line numbers: the transfer's
        out.u16be(0);
        out.u8(m_line.disabled ? 0 : 1);
        for (const Operand& o : m_operands)
            out.u8(o.kind);
        for (const Operand& o : m_operands)
            out.u32be(o.value);
        for (std::uint32_t w : m_words)
            out.u32be(w);
        out.u32be(0);
        EquationRecord::Bytes record{};
        std::copy(out.data().begin(), out.data().end(), record.begin());
        return record;
    }

    const CEquation& m_line;
    const CEquationDoc& m_set;
    EquationConstants& m_constants;
    int m_operandCount = 0;
    bool m_assigned = false;
    std::array<std::int32_t, CEquation::kOperatorSlots> m_w{};
    std::array<std::uint32_t, CEquation::kOperatorSlots> m_words{};
    std::array<Operand, CEquation::kSlots> m_operands{};
};

// The destination row and register number of an assignment's key; false when the key is not
// an output register (the line could not be written back as it was).
bool destinationFromKey(std::uint32_t key, const DataItemCatalogue* catalogue, CEquation& line)
{
    if (!catalogue || !catalogue->FindDataItem(key))
        return false;
    int number = int(key & 0xFF);
    int row = -1;
    switch (groupOf(key)) {
    case kSystemCommandsGroup:
        if (typeOf(key) == kAlarmType) {
            row = T::kUserAlarm;
        } else {
            row = T::kFirstTimer;
            number = ordinalOf(key) + 1;
        }
        break;
    case kDigitalOutputsGroup:
        number -= kDigitalOutputElementBase;
        row = number + T::kFirstDigOut - 1;
        if (row < T::kFirstDigOut || row > T::kLastDigOut)
            return false;
        break;
    case kUserDataGroup: row = typeOf(key) == kBooleanType ? T::kUserBool : T::kUserFloat; break;
    case kAnalogOutputsGroup:
        row = number + T::kFirstAnaOut - 1;
        if (row < T::kFirstAnaOut || row > T::kLastAnaOut)
            return false;
        break;
    default: return false;
    }
    line.destination = row;
    line.destinationIndex = std::int16_t(number);
    return true;
}

// User registers and timers read back as the registers they are typed as.
void registerOperand(CEquation& line, std::size_t slot)
{
    const auto key = std::uint32_t(line.values[slot]);
    int row = -1, number = 0;
    if (groupOf(key) == kUserDataGroup && typeOf(key) != kTimerType) {
        row = typeOf(key) == kBooleanType ? T::kUserBool : T::kUserFloat;
        number = int(key & 0xFF);
    } else if (groupOf(key) == kSystemCommandsGroup && typeOf(key) == kTimerType) {
        row = T::kFirstTimer;
        number = ordinalOf(key) + 1;
    } else {
        return;
    }
    line.kinds[slot] = CEquation::Register;
    line.values[slot] = row * 256.0 + number;
}

int lastOperand(const CEquation& line)
{
    for (int s = CEquation::kSlots - 1; s >= 0; --s)
        if (line.kinds[std::size_t(s)] != CEquation::None)
            return s;
    return -1;
}

// "condition IF value" back to "value IF condition", as it is typed.
void moveIfBack(CEquation& line)
{
    int i = 1;
    while (i < CEquation::kOperatorSlots && line.OperatorIndex(i) != T::kIf)
        ++i;
    const int t = lastOperand(line);
    if (i == CEquation::kOperatorSlots || t < 0)
        return;
    const std::size_t taken = std::size_t(t);
    const auto kind = line.kinds[taken];
    const double value = line.values[taken];
    line.operators[std::size_t(i)] = T::kNull;
    for (std::size_t s = taken; s > 0; --s) {
        line.kinds[s] = line.kinds[s - 1];
        line.values[s] = line.values[s - 1];
        line.operators[s] = line.operators[s - 1];
    }
    line.operators[0] = T::kIf;
    line.kinds[0] = kind;
    line.values[0] = value;
}

// The fields of a record as they stand.
struct RawRecord {
    std::uint16_t number = 0, again = 0;
    std::uint8_t enabled = 0;
    std::array<std::uint8_t, CEquation::kSlots> kinds{};
    std::array<std::uint32_t, CEquation::kSlots> values{};
    std::array<std::uint32_t, CEquation::kOperatorSlots> words{};
};

RawRecord readRecord(std::span<const std::uint8_t, EquationRecord::kSize> record)
{
    ByteReader in(record); // the span is exactly one record: every read succeeds
    RawRecord raw;
    in.u16be(raw.number);
    in.u16be(raw.again);
    in.u8(raw.enabled);
    for (auto& k : raw.kinds)
        in.u8(k);
    for (auto& v : raw.values)
        in.u32be(v);
    for (auto& w : raw.words)
        in.u32be(w);
    return raw;
}

// Constants keep their table index and temporaries their line position until the image is
// fixed up; a controller key becomes a data item with its element index counted from 1.
void decodeOperand(std::uint8_t kind, std::uint32_t value, const DataItemCatalogue* catalogue, Ui* ui,
                   EquationRecord::DecodeNotes& notes, CEquation& line, std::size_t s)
{
    const double position = double(std::int32_t(value));
    switch (kind) {
    case EquationRecord::kFloatKind: line.kinds[s] = CEquation::FloatConstant, line.values[s] = position; return;
    case EquationRecord::kIntegerKind: line.kinds[s] = CEquation::IntegerConstant, line.values[s] = position; return;
    case EquationRecord::kTempBoolKind: line.kinds[s] = CEquation::TempBool, line.values[s] = position; return;
    case EquationRecord::kTempFloatKind: line.kinds[s] = CEquation::TempFloat, line.values[s] = position; return;
    case EquationRecord::kKeyKind: break;
    default: return; // an unknown kind leaves the slot empty
    }
    std::uint32_t key = value;
    const CParam* item = catalogue ? catalogue->FindDataItem(key) : nullptr;
    // One past the item's highest element names nothing.
    if (item && item->elements != 0 && (key & 0xFF) + 1 > item->elements)
        item = nullptr;
    if (!item) {
        if (ui)
            ui->MessageBox("Register referenced by equation line not found");
        ++notes.unknownKeys;
        key = 0;
    } else if (item->elements != 0) {
        key += 1;
    }
    line.kinds[s] = CEquation::DataItem;
    line.values[s] = double(key);
}

// Operator words back to table indexes (a NOT variant as its operator with the NOT flag); the
// IF or ANOP that only made a lone operand evaluable goes.
bool decodeOperators(const RawRecord& raw, CEquation& line, EquationRecord::DecodeNotes& notes)
{
    const auto ops = T::Operators();
    for (std::size_t s = 0; s < CEquation::kOperatorSlots; ++s) {
        std::uint32_t code = raw.words[s];
        std::int32_t flag = 0;
        if (code >= 0x0119 && code <= 0x011C) {
            flag = CEquation::kNotFlag;
            code -= T::kNotCodeOffset;
        }
        const auto op = std::find_if(ops.begin(), ops.end(), [code](const auto& o) { return o.code == code; });
        if (op == ops.end()) {
            notes.error =
                Format("line %u holds the unknown operator code %04X", unsigned(raw.number), unsigned(raw.words[s]));
            return false;
        }
        line.operators[s] = std::int32_t(op - ops.begin()) | flag;
    }
    if (line.OperatorIndex(0) == T::kIf || line.OperatorIndex(0) == T::kAnop)
        line.operators[0] = T::kNull;
    return true;
}

// The operand after ":=" is the register the result goes to; without ":=" nothing is assigned.
bool decodeDestination(const RawRecord& raw, const DataItemCatalogue* catalogue, CEquation& line,
                       EquationRecord::DecodeNotes& notes)
{
    line.destination = T::kNotUsed;
    for (std::size_t s = 0; s < CEquation::kOperatorSlots; ++s) {
        if (line.OperatorIndex(int(s)) != T::kAssign)
            continue;
        const int target = lastOperand(line);
        if (target < 0 || line.kinds[std::size_t(target)] != CEquation::DataItem ||
            !destinationFromKey(std::uint32_t(line.values[std::size_t(target)]), catalogue, line)) {
            notes.error =
                Format("line %u assigns its result to something that is not an output register", unsigned(raw.number));
            return false;
        }
        line.kinds[std::size_t(target)] = CEquation::None;
        line.values[std::size_t(target)] = 0;
        line.operators[s] = T::kNull;
        return true;
    }
    return true;
}

// Words after the first NULL are the encoder's filling, not part of the expression; an IF
// left without an operand after it is the one a lone TEMPBOOL operand was sent with; operands
// the expression does not reach are left-overs of the IF move. So a line read back is the line
// as typed, and sends the same record again.
void dropFilling(CEquation& line)
{
    const auto firstNull = std::find_if(line.operators.begin(), line.operators.begin() + CEquation::kOperatorSlots,
                                        [](std::int32_t o) { return (o & 0xFF) == T::kNull; });
    std::fill(firstNull, line.operators.end(), 0);
    if (line.OperatorIndex(0) == T::kIf && line.kinds[1] == CEquation::None)
        line.operators[0] = T::kNull;
    for (int s = EquationText::OperandsUsed(line); s < CEquation::kSlots; ++s) {
        line.kinds[std::size_t(s)] = CEquation::None;
        line.values[std::size_t(s)] = 0;
    }
}

} // namespace

int EquationRecord::ConstantBytes(const CEquation& line)
{
    int bytes = 0;
    for (std::size_t s = 0; s < CEquation::kSlots && line.kinds[s] != CEquation::None; ++s) {
        switch (line.kinds[s]) {
        case CEquation::IntegerConstant: bytes += 1; break;
        case CEquation::FloatConstant: bytes += 4; break;
        case CEquation::NamedConstant: bytes += line.values[s] >= T::kFirstFloatingNamedConstant ? 4 : 1; break;
        default: break;
        }
    }
    return bytes;
}

EquationRecord::Bytes EquationRecord::EncodeLine(const CEquation& line, const CEquationDoc& set,
                                                 EquationConstants& constants)
{
    return Encoder(line, set, constants).Run();
}

std::optional<CEquation> EquationRecord::DecodeLine(std::span<const std::uint8_t, kSize> record,
                                                    const DataItemCatalogue* catalogue, Ui* ui, DecodeNotes& notes)
{
    notes.error.clear();
    const RawRecord raw = readRecord(record);
    if (raw.number == 0 && raw.again == 0)
        return std::nullopt; // the end record
    CEquation line;
    line.text.clear();
    line.disabled = raw.enabled ? 0 : 1;
    for (std::size_t s = 0; s < CEquation::kSlots; ++s)
        decodeOperand(raw.kinds[s], raw.values[s], catalogue, ui, notes, line, s);
    if (!decodeOperators(raw, line, notes) || !decodeDestination(raw, catalogue, line, notes))
        return std::nullopt;
    for (std::size_t s = 0; s < CEquation::kSlots; ++s)
        if (line.kinds[s] == CEquation::DataItem)
            registerOperand(line, s);
    moveIfBack(line);
    dropFilling(line);
    return line;
}

} // namespace velquist
