#pragma once

#include <cstdint>
#include <string>

namespace velquist {

class CEquation;
class DataItemCatalogue;

// The texts of a line made from its fields: the expression as typed, the right-hand side with
// data items named, and the display text of the editor's list.
class EquationText {
public:
    // One operand as it is typed: "TRUE", "12", "2.5", "@50462977", "USERBOOL3", "TEMPFLOAT1".
    static std::string OperandText(const CEquation& line, int slot);
    // How many operand slots, from 0, the expression reaches (what ExpressionText shows).
    static int OperandsUsed(const CEquation& line);
    // The expression from the fields; every word is followed by a blank ("TEMPFLOAT1 * 2 "),
    // except a lone operand. A comment line gives its comment without the ";  " prefix.
    static std::string ExpressionText(const CEquation& line);
    // The expression with each "@key" replaced by the data item's description and the other
    // words upper-cased, single blanks between words; "0" for an empty expression.
    static std::string DescriptiveText(const CEquation& line, const DataItemCatalogue* catalogue);
    // Whether descriptions of a group's items begin "Arm n": the per-arm groups, except the
    // two whose element already is the arm.
    static bool HasArmPrefix(int group);
    // "Arm 2 Batch Data(3) Gross Volume", or "???" for a key that names no item.
    static std::string DataItemDescription(std::uint32_t key, const DataItemCatalogue* catalogue);
    // The text of the editor's list for a line that validates: "DIGOUT5 = TRUE AND ...",
    // "Set User Alarm ...", "<NOT USED> = ..."; a comment line's text as it stands.
    static std::string DisplayText(const CEquation& line, const DataItemCatalogue* catalogue);
};

} // namespace velquist
