/*
 * Holds the fixed tables behind EquationTables: constexpr arrays for the named constants,
 * operators and parse-result texts, plus the destination registers, which are built on first use
 * because their descriptions are formatted. The accessors return spans over these tables, so a row
 * or operator index is simply a position in them and must match the constants declared in the
 * header. DestinationKey adds a register number to a row's base key to give the key sent to the
 * controller.
 */
#include "equations/EquationTables.h"

#include "text/Format.h"

#include <array>
#include <vector>

namespace velquist {

namespace {

constexpr std::array<EquationTables::NamedConstant, EquationTables::kNamedConstantCount> kNamedConstants = {{
    {"TRUE", 1},
    {"FALSE", 0},
    {"ON", 1},
    {"OFF", 0},
    {"PI", 3.141592653589793},
    {"E", 2.718281828459045},
}};

using Cls = EquationTables::OperatorClass;
// Positions in this array are the operator indexes the header names (NULL 0, := 1, NOT 2, IF 6, -
// 16, ANOP 26), so entries must not be reordered; IF and IFF share a code and differ only in
// class.
constexpr std::array<EquationTables::Operator, EquationTables::kOperatorCount> kOperators = {{
    {"NULL", Cls::Arithmetic, 0x0100, false},
    {":=", Cls::Arithmetic, 0x0102, false},
    {"NOT", Cls::Boolean, 0x010B, true},
    {"AND", Cls::Boolean, 0x0115, false},
    {"XOR", Cls::Boolean, 0x0117, false},
    {"OR", Cls::Boolean, 0x0116, false},
    {"IF", Cls::If, 0x010C, false},
    {"IFF", Cls::Comparison, 0x010C, false},
    {"ENDIF", Cls::Comparison, 0x010E, false},
    {"!=", Cls::Comparison, 0x012A, false},
    {"<=", Cls::Comparison, 0x012D, false},
    {">=", Cls::Comparison, 0x012E, false},
    {">", Cls::Comparison, 0x012B, false},
    {"<", Cls::Comparison, 0x012C, false},
    {"=", Cls::Comparison, 0x0129, false},
    {"+", Cls::Arithmetic, 0x013D, false},
    {"-", Cls::Arithmetic, 0x013E, false},
    {"*", Cls::Arithmetic, 0x013F, false},
    {"/", Cls::Arithmetic, 0x0140, false},
    {"POW", Cls::Arithmetic, 0x0141, false},
    {"ABS", Cls::Arithmetic, 0x0151, true},
    {"SQRT", Cls::Arithmetic, 0x0153, true},
    {"SQR", Cls::Arithmetic, 0x0152, true},
    {"EXP", Cls::Arithmetic, 0x0154, false},
    {"LN", Cls::Arithmetic, 0x0155, true},
    {"LOG", Cls::Arithmetic, 0x0156, true},
    {"ANOP", Cls::Arithmetic, 0x0157, false},
}};

// Indexed by parse-result code, 0 being kParseOk; ParseResultText keeps the index inside the
// table.
constexpr std::array<std::string_view, EquationTables::kParseResultCount> kParseResults = {
    "PARSE OK",
    "NO VALUE SPECIFIED",
    "UNRECOGNIZED ENTRY",
    "INVALID REGISTER ID",
    "INDEX OUT OF RANGE",
    "SYNTAX ERROR",
    "MISSING OPERAND",
    "ILLEGAL BOOLEAN ARGUMENT",
    "MAXIMUM ALLOWED OPERATIONS (4) EXCEEDED",
    "TEMP USED BEFORE DEFINITION",
    "NO OPERATORS ALLOWED BEFORE IF",
    "ERROR READING FILE",
    "ERROR WRITING TO FILE",
};

// Where a digital output sits: 1..3 are DC, 4..30 AC on the controller itself; 31..38 are the
// outputs of its I/O board, 39..58 and 59..78 those of the two expansion boards.
std::string digitalOutputDescription(int n)
{
    if (n <= 3)
        return Format("Digital Output #%d (DC)", n);
    if (n <= 30)
        return Format("Digital Output #%d (AC)", n);
    // Each board range restarts its own numbering, e.g. n = 35 gives "I/O Board Out 5" and n = 60
    // gives "Expansion Board #2 Out 2".
    if (n <= 38)
        return Format("Digital Output #%d (I/O Board Out %d)", n, n - 30);
    if (n <= 58)
        return Format("Digital Output #%d (Expansion Board #1 Out %d)", n, n - 38);
    return Format("Digital Output #%d (Expansion Board #2 Out %d)", n, n - 58);
}

std::string timerDescription(int k)
{
    static constexpr std::array<const char*, 4> kUnits = {"100ms", "1 sec", "1 min", "1 hr"};
    // Four timers share each unit: (k - 1) / 4 maps 1..4 to 100ms, 5..8 to 1 sec, 9..12 to 1 min
    // and 13..16 to 1 hr, so k = 6 gives index 1.
    return Format("Timer #%d (%s)", k, kUnits[std::size_t((k - 1) / 4)]);
}

// The push order defines the row numbers: 0..3 the temporary and user registers, 4..81 DIGOUT, 82
// the alarm, 83..98 timers, 99 the comment, 100..105 ANA_OUT and 106 not used, 107 rows in all.
std::vector<EquationTables::Register> buildRegisters()
{
    std::vector<EquationTables::Register> rows;
    rows.reserve(EquationTables::kRegisterRows);
    rows.push_back({"TEMPBOOL", "Temporary BOOLEAN storage (used in later line)", 0});
    rows.push_back({"USERBOOL", "User BOOLEAN register (accessible via comm, etc.)", 0x06200000});
    rows.push_back({"TEMPFLOAT", "Temporary FLOAT storage (used in later line)", 0});
    rows.push_back({"USERFLOAT", "User FLOAT register (accessible via comm, etc.)", 0x04200000});
    for (int n = 1; n <= 78; ++n)
        rows.push_back({"DIGOUT", digitalOutputDescription(n), 0x091F0000u + 0x2Au + std::uint32_t(n)});
    rows.push_back({"Set User Alarm", "User Alarm", 0x061E0000});
    for (int k = 1; k <= 16; ++k)
        rows.push_back({"TIMER", timerDescription(k), 0x071E0000u + std::uint32_t(k - 1) * 0x100u});
    rows.push_back({"<COMMENT>", "Comment Only", 0});
    for (int n = 1; n <= 6; ++n)
        rows.push_back({"ANA_OUT", Format("Analog I/O #%d Out", n), 0x04230000u + std::uint32_t(n - 1)});
    rows.push_back({"<NOT USED>", "Not Used <invalid>", 0});
    return rows;
}

} // namespace

std::span<const EquationTables::NamedConstant> EquationTables::NamedConstants() { return kNamedConstants; }

std::span<const EquationTables::Register> EquationTables::Registers()
{
    // Built once, on the first call, as a function-local static, so the returned span stays valid
    // for the rest of the program.
    static const std::vector<Register> rows = buildRegisters();
    return rows;
}

std::span<const EquationTables::Operator> EquationTables::Operators() { return kOperators; }

std::string_view EquationTables::ParseResultText(int code)
{
    return code >= 0 && code < kParseResultCount ? kParseResults[std::size_t(code)] : std::string_view();
}

std::uint32_t EquationTables::DestinationKey(int row, int number)
{
    if (!IsValidRow(row))
        return 0;
    std::uint32_t key = Registers()[std::size_t(row)].key;
    // Only the first timer row adds a number offset, so row 83 with number 3 gives 0x071E0200, the
    // key of row 85. User registers add number - 1, so USERBOOL number 5 gives 0x06200004. Every
    // other row ignores number.
    if (row == kFirstTimer)
        key += std::uint32_t(number - 1) * 0x100u;
    else if (row == kUserBool || row == kUserFloat)
        key += std::uint32_t(number - 1);
    return key;
}

} // namespace velquist
