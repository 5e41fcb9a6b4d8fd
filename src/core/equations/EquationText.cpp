/*
 * Builds the texts of an equation line from its stored kinds, values and operator slots.
 * OperandText formats one operand by its kind. walkExpression steps through the operator slots in
 * reading order and hands out operator words and operand positions. ExpressionText and
 * OperandsUsed both drive that walk, so the operand count matches the text shown. DescriptiveText
 * re-reads ExpressionText word by word to replace each "@key" with the catalogue's description,
 * and DisplayText puts the destination register in front.
 */
#include "equations/EquationText.h"

#include "equations/CEquation.h"
#include "equations/EquationTables.h"
#include "model/DataItemCatalogue.h"
#include "text/Format.h"

#include <cctype>
#include <sstream>

namespace velquist {

namespace {

// Groups whose items exist per arm but whose element already is the arm: no "Arm n" prefix.
constexpr int kLoadArmConfigurationGroup = 11;
constexpr int kLoadArmAlarmsGroup = 26;

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string EquationText::OperandText(const CEquation& line, int slot)
{
    const double v = line.values[std::size_t(slot)];
    switch (line.kinds[std::size_t(slot)]) {
    case CEquation::NamedConstant: {
        // The value is an index into the named constants; an index outside 0..5 gives empty text.
        const int i = int(v);
        return i >= 0 && i < EquationTables::kNamedConstantCount
                   ? std::string(EquationTables::NamedConstants()[std::size_t(i)].name)
                   : std::string();
    }
    case CEquation::IntegerConstant: return Format("%d", int(v));
    // "%G" picks fixed or exponent form, so 2.5 prints as "2.5" and 0.00001 as "1E-05".
    case CEquation::FloatConstant: return Format("%G", v);
    // Zero-padded to eight digits, which DescriptiveText later reads back as a decimal number.
    case CEquation::DataItem: return Format("@%08lu", static_cast<unsigned long>(v));
    case CEquation::Register: {
        const int value = int(v);
        // The value packs the row above bit 8 and the register number in the low byte, so 0x103
        // gives row 1 and "USERBOOL3".
        const int row = value >> 8;
        if (!EquationTables::IsValidRow(row))
            return {};
        return Format("%s%d", std::string(EquationTables::Registers()[std::size_t(row)].name).c_str(), value & 0xFF);
    }
    case CEquation::TempBool: return Format("%s%d", "TEMPBOOL", int(v));
    case CEquation::TempFloat: return Format("%s%d", "TEMPFLOAT", int(v));
    default: return {};
    }
}

namespace {

// Walks the operator slots as the expression reads: `word` gets each operator's words,
// `operand` each operand slot in turn. A lone operand (slot 0 NULL) is not walked.
template <class Word, class Operand>
void walkExpression(const CEquation& line, Word word, Operand operand)
{
    const auto ops = EquationTables::Operators();
    int j = 0;
    auto next = [&] {
        // j advances even past kSlots, but operand is only called for slots that exist.
        if (j < CEquation::kSlots)
            operand(j);
        ++j;
    };
    for (int s = 0; s < CEquation::kOperatorSlots; ++s) {
        const int op = line.OperatorIndex(s);
        if (op == EquationTables::kNull || op == EquationTables::kAssign || op >= EquationTables::kOperatorCount)
            break;
        // Only a binary operator in slot 0 takes a left operand first; a unary one such as NOT
        // starts with its word.
        if (s == 0 && !ops[std::size_t(op)].unary)
            next();
        word(std::string(ops[std::size_t(op)].name));
        if (line.HasNot(s))
            word("NOT");
        // An IF followed by a unary operator prints both words before a single operand and uses up
        // both slots, so IF then ABS gives "a IF ABS b".
        if (op == EquationTables::kIf && s + 1 < CEquation::kOperatorSlots &&
            line.OperatorIndex(s + 1) < EquationTables::kOperatorCount &&
            ops[std::size_t(line.OperatorIndex(s + 1))].unary) {
            ++s;
            word(std::string(ops[std::size_t(line.OperatorIndex(s))].name));
        }
        next();
    }
}

} // namespace

int EquationText::OperandsUsed(const CEquation& line)
{
    if (line.OperatorIndex(0) == EquationTables::kNull)
        return 1;
    int used = 0;
    walkExpression(
        line, [](const std::string&) {}, [&](int j) { used = j + 1; });
    return used;
}

std::string EquationText::ExpressionText(const CEquation& line)
{
    if (line.IsComment())
        return line.text.size() > 3 ? line.text.substr(3) : std::string();
    if (line.OperatorIndex(0) == EquationTables::kNull)
        return OperandText(line, 0);
    std::string text;
    walkExpression(
        line, [&](const std::string& word) { text += word + " "; }, [&](int j) { text += OperandText(line, j) + " "; });
    return text;
}

bool EquationText::HasArmPrefix(int group)
{
    return DataItemCatalogue::GroupIsPerArm(group) && group != kLoadArmConfigurationGroup &&
           group != kLoadArmAlarmsGroup;
}

std::string EquationText::DataItemDescription(std::uint32_t key, const DataItemCatalogue* catalogue)
{
    const CParam* item = catalogue ? catalogue->FindDataItem(key) : nullptr;
    if (!item)
        return "???";
    const std::string group(DataItemCatalogue::GroupName(item->group));
    // The low byte of the key is the element shown in parentheses.
    const int element = int(key & 0xFF);
    const bool armPrefix = HasArmPrefix(item->group);
    // "%.0d" prints nothing for element 0.
    std::string text = item->elements == 0 ? Format("%s %s", group.c_str(), item->name.c_str())
                                           : Format("%s(%.0d) %s", group.c_str(), element, item->name.c_str());
    if (armPrefix)
        text = Format("Arm %d ", catalogue->ArmOfKey(key) + 1) + text;
    return text;
}

std::string EquationText::DescriptiveText(const CEquation& line, const DataItemCatalogue* catalogue)
{
    // Reading with >> splits on any whitespace, which drops the trailing blanks ExpressionText
    // leaves and lets the words be joined with single blanks.
    std::istringstream words(ExpressionText(line));
    std::string word, text;
    while (words >> word) {
        if (!text.empty())
            text += ' ';
        if (word[0] == '@') {
            // Parsed in base 10, so the zero padding in "@00001234" still gives key 1234.
            const unsigned long key = std::strtoul(word.c_str() + 1, nullptr, 10);
            text += DataItemDescription(std::uint32_t(key), catalogue);
        } else {
            text += upper(word);
        }
    }
    return text.empty() ? "0" : text;
}

std::string EquationText::DisplayText(const CEquation& line, const DataItemCatalogue* catalogue)
{
    if (line.IsComment())
        return line.text;
    const std::string rhs = DescriptiveText(line, catalogue);
    const int row = line.destination;
    if (!EquationTables::IsValidRow(row))
        return rhs;
    const std::string name(EquationTables::Registers()[std::size_t(row)].name);
    // The alarm row shows neither a number nor "=" and the not-used row no number; other rows read
    // like "DIGOUT5 = TRUE" for destinationIndex 5.
    if (row == EquationTables::kUserAlarm)
        return Format("%s %s", name.c_str(), rhs.c_str());
    if (row == EquationTables::kNotUsed)
        return Format("%s = %s", name.c_str(), rhs.c_str());
    return Format("%s%d = %s", name.c_str(), int(line.destinationIndex), rhs.c_str());
}

} // namespace velquist
