#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velquist {

// The vocabulary of equation lines: the named constants, the destination registers, the
// operators and the texts of the parse results. The tables are fixed; their row numbers are
// stored in .EQX files and their codes go to the controller.
class EquationTables {
public:
    struct NamedConstant {
        std::string_view name;
        double value;
    };
    struct Register {
        std::string_view name; // used in line texts and typed in expressions
        std::string description; // the editor's destination list
        std::uint32_t key; // device key of the row (0 when the result is not assigned)
    };
    enum class OperatorClass { Arithmetic, Boolean, If, Comparison };
    struct Operator {
        std::string_view name;
        OperatorClass cls;
        std::uint16_t code;
        bool unary;
    };

    // Destination rows.
    static constexpr int kTempBool = 0;
    static constexpr int kUserBool = 1;
    static constexpr int kTempFloat = 2;
    static constexpr int kUserFloat = 3;
    static constexpr int kFirstDigOut = 4;
    static constexpr int kLastDigOut = 81; // digital outputs 1..78
    static constexpr int kUserAlarm = 82;
    static constexpr int kFirstTimer = 83;
    static constexpr int kLastTimer = 98; // timers 1..16
    static constexpr int kComment = 99;
    static constexpr int kFirstAnaOut = 100;
    static constexpr int kLastAnaOut = 105; // analog outputs 1..6
    static constexpr int kNotUsed = 106;
    static constexpr int kRegisterRows = 107;

    // Operator indexes the algorithms name.
    static constexpr int kNull = 0;
    static constexpr int kAssign = 1;
    static constexpr int kNot = 2;
    static constexpr int kIf = 6;
    static constexpr int kMinus = 16;
    static constexpr int kAnop = 26;
    static constexpr int kOperatorCount = 27;
    // An operator with the NOT flag goes to the controller as its code + 4 (AND NOT 0x0119).
    static constexpr std::uint16_t kNotCodeOffset = 4;

    // Named constants: 0..3 the boolean ones, 4 PI and 5 E the floating ones.
    static constexpr int kNamedConstantCount = 6;
    static constexpr int kFirstFloatingNamedConstant = 4;

    static constexpr int kParseOk = 0;
    static constexpr int kParseResultCount = 13;

    static std::span<const NamedConstant> NamedConstants();
    static std::span<const Register> Registers();
    static std::span<const Operator> Operators();
    // "PARSE OK", "NO VALUE SPECIFIED", ...; empty outside the table.
    static std::string_view ParseResultText(int code);

    static bool IsValidRow(int row) { return row >= 0 && row < kRegisterRows; }
    // Whether a line with this destination assigns its result to a controller register.
    static bool IsAssigned(int row)
    {
        return row != kTempBool && row != kTempFloat && row != kComment && row != kNotUsed;
    }
    // The device key of a register: the row's key, plus (number - 1) * 256 for the first timer
    // row and (number - 1) for the user registers.
    static std::uint32_t DestinationKey(int row, int number);
};

} // namespace velquist
