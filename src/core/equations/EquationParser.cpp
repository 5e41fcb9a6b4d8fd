/*
 * Turns the text typed for an equation line into the line's operand kinds and values and its
 * operator table indexes, and checks that the line has the shape the controller's format accepts.
 * NormalizeExpression prepares the text by upper-casing it and putting blanks around operators.
 * ParseExpression then runs one Parse object, which splits the text on blanks and sends each token
 * to take. take stores the token as an operator or as an operand, and sequence checks it against
 * the class of the token before it. finish checks how the line starts and ends and clears the
 * slots left unused. ValidateLine wraps this: it turns a result into display text or into an error
 * message.
 */
#include "equations/EquationParser.h"

#include "equations/CEquation.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationTables.h"
#include "equations/EquationText.h"
#include "model/DataItemCatalogue.h"
#include "text/Format.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <vector>

namespace velquist {

namespace {

using Cls = EquationTables::OperatorClass;

// Parse result codes; ValidateLine turns a nonzero one into its message through
// EquationTables::ParseResultText.
constexpr int kNoValue = 1;
constexpr int kUnrecognized = 2;
constexpr int kInvalidRegister = 3;
constexpr int kIndexOutOfRange = 4;
constexpr int kSyntaxError = 5;
constexpr int kMissingOperand = 6;
constexpr int kTooManyOperations = 8;
constexpr int kTempBeforeDefinition = 9;
constexpr int kOperatorBeforeIf = 10;

// The class of the previous token. Special: a NOT that flagged the operator before it; it
// passes the sequence checks but, like any operator, cannot end the expression.
enum class TokenClass { None, Operand, Boolean, If, Comparison, Arithmetic, Special };

// Any operator class other than Boolean, If or Comparison counts as Arithmetic in the sequence
// checks.
TokenClass classOf(Cls cls)
{
    switch (cls) {
    case Cls::Boolean: return TokenClass::Boolean;
    case Cls::If: return TokenClass::If;
    case Cls::Comparison: return TokenClass::Comparison;
    default: return TokenClass::Arithmetic;
    }
}

// Only these two classes are checked for an operator following an operator; If and Comparison are
// handled on their own.
bool isOperatorClass(TokenClass c) { return c == TokenClass::Boolean || c == TokenClass::Arithmetic; }

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool allDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); }

// Digits only, at most `limit`; more (or too many digits) gives limit + 1.
long long readNumber(std::string_view digits, long long limit)
{
    // It stops as soon as the limit is passed, so a long run of digits cannot overflow. With limit
    // 100, "12345" reads 1, 12, 123 and then returns 101.
    long long n = 0;
    for (char c : digits) {
        n = n * 10 + (c - '0');
        if (n > limit)
            return limit + 1;
    }
    return n;
}

// An occurrence of an operator name that is part of a longer one (SQR in SQRT, IF in ENDIF,
// "=" in "<=") is that longer operator's, not its own.
bool insideLongerOperator(const std::string& text, std::size_t pos, std::string_view name)
{
    // For each longer operator that contains the name at offset o, it checks whether the text at
    // pos - o spells that operator. For example, the name SQR at pos p is inside SQRT when the
    // text at p reads "SQRT", with o = 0.
    for (const auto& op : EquationTables::Operators()) {
        if (op.name.size() <= name.size())
            continue;
        for (std::size_t o = op.name.find(name); o != std::string_view::npos; o = op.name.find(name, o + 1))
            if (pos >= o && text.compare(pos - o, op.name.size(), op.name) == 0)
                return true;
    }
    return false;
}

bool endsWithNamedConstant(std::string_view before)
{
    // NormalizeExpression uses this to decide whether an operator glued to a constant name needs a
    // blank before it.
    for (const auto& c : EquationTables::NamedConstants())
        if (before.ends_with(c.name))
            return true;
    return false;
}

// Optional sign, digits with an optional point, optional exponent; the whole token.
bool isDecimalNumber(std::string_view s)
{
    // Digits before and after the point count together, so "5." and ".5" pass but "." alone fails.
    // An exponent needs at least one digit, so "1E" fails.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        if (i == start)
            return false;
    }
    return i == s.size();
}

// Only blanks and tabs separate tokens, so any other character stays inside its token. Each token
// is upper-cased.
std::vector<std::string> tokensOf(std::string_view text)
{
    std::vector<std::string> tokens;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                tokens.push_back(std::move(word));
            word.clear();
        } else {
            word += char(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (!word.empty())
        tokens.push_back(std::move(word));
    return tokens;
}

// One run of the parser over a line.
class Parse {
public:
    Parse(CEquation& line, const CEquationDoc& set) : m_line(line), m_set(set) {}

    int Run(std::string_view text)
    {
        const auto tokens = tokensOf(text);
        if (tokens.empty())
            return kNoValue;
        for (const std::string& token : tokens)
            if (const int r = take(token))
                return r;
        return finish();
    }

private:
    // Only a token that equals an operator name exactly is an operator. A NOT right after a
    // Boolean operator takes no slot of its own; it sets kNotFlag on that operator, which is at
    // m_m - 1 because it was just stored.
    int take(const std::string& token)
    {
        m_justStoredUnary = false;
        TokenClass c = TokenClass::Operand;
        const auto ops = EquationTables::Operators();
        const auto op = std::find_if(ops.begin(), ops.end(), [&](const auto& o) { return o.name == token; });
        if (op != ops.end()) {
            const int index = int(op - ops.begin());
            if (index == EquationTables::kNot && m_previous == TokenClass::Boolean) {
                m_line.operators[std::size_t(m_m - 1)] |= CEquation::kNotFlag;
                m_previous = TokenClass::Special;
                return 0;
            }
            if (const int r = storeOperator(index))
                return r;
            if (index == EquationTables::kNot)
                ++m_standaloneNots;
            // The check runs after the store, so m_m already counts the IF. An IF is accepted only
            // in the first operator slot.
            if (index == EquationTables::kIf && m_m > 1)
                return kOperatorBeforeIf;
            m_justStoredUnary = op->unary;
            c = classOf(op->cls);
        } else if (const int r = operand(token)) {
            return r;
        }
        return sequence(c);
    }

    int operand(const std::string& token)
    {
        // The order of tries decides the kind: an exact named constant first, then a register-name
        // prefix, then '@' for a data item, and finally a number. token[0] exists because tokensOf
        // never yields an empty token.
        const auto constants = EquationTables::NamedConstants();
        for (std::size_t i = 0; i < constants.size(); ++i)
            if (constants[i].name == token)
                return storeOperand(CEquation::NamedConstant, double(i));
        const auto registers = EquationTables::Registers();
        // The first row, in table order, whose name starts the token is the one that wins.
        for (int row = 0; row < EquationTables::kRegisterRows; ++row)
            if (token.starts_with(registers[std::size_t(row)].name))
                return registerOperand(row, std::string_view(token).substr(registers[std::size_t(row)].name.size()));
        if (token[0] == '@')
            return dataItem(std::string_view(token).substr(1));
        return number(token);
    }

    int registerOperand(int row, std::string_view rest)
    {
        // Rows from kFirstDigOut to kUserAlarm, and the comment and not-used rows, are refused as
        // operands.
        if ((row >= EquationTables::kFirstDigOut && row <= EquationTables::kUserAlarm) ||
            row == EquationTables::kComment || row == EquationTables::kNotUsed)
            return kUnrecognized;
        // The number is the whole rest of the token: "USERBOOL1X" is not USERBOOL1.
        if (!allDigits(rest))
            return kUnrecognized;
        // Too many digits give 0x7FFFFFFF, which then fails the range or temporary checks. A
        // temporary is accepted only when FindTempDefinition returns a nonzero position for it.
        const int n = int(readNumber(rest, 0x7FFFFFFE));
        if (row == EquationTables::kTempBool || row == EquationTables::kTempFloat) {
            if (m_set.FindTempDefinition(row, n) == 0)
                return kTempBeforeDefinition;
            return storeOperand(row == EquationTables::kTempBool ? CEquation::TempBool : CEquation::TempFloat, n);
        }
        // Registers are numbered from 1. Timers go up to 16, analog outputs up to the number of
        // analog rows, and the rest up to 100. The value packs the row and the number as row * 256
        // + n, which EquationRecord splits again with >> 8 and & 0xFF.
        int limit = 100;
        if (row == EquationTables::kFirstTimer)
            limit = 16;
        if (row == EquationTables::kFirstAnaOut) {
            // Analog output n is a register of its own row, so that it reaches output n.
            limit = EquationTables::kLastAnaOut - EquationTables::kFirstAnaOut + 1;
            if (n >= 1 && n <= limit)
                row = EquationTables::kFirstAnaOut + n - 1;
        }
        if (n < 1 || n > limit)
            return kIndexOutOfRange;
        return storeOperand(CEquation::Register, row * 256.0 + n);
    }

    // The key must fit in 32 bits, have a nonzero top byte and be in the catalogue. Its low byte
    // is a 1-based element, which must not pass the item's element count and must be nonzero when
    // the item has elements. A low byte of 3 on an item with 2 elements gives error 3.
    int dataItem(std::string_view digits)
    {
        if (digits.empty() || !allDigits(digits))
            return kUnrecognized;
        const long long value = readNumber(digits, 0xFFFFFFFFLL);
        if (value > 0xFFFFFFFFLL)
            return kInvalidRegister;
        const auto key = std::uint32_t(value);
        const DataItemCatalogue* catalogue = m_set.Catalogue();
        const CParam* item = catalogue ? catalogue->FindDataItem(key) : nullptr;
        const unsigned element = key & 0xFF;
        if ((key >> 24) == 0 || !item || element > item->elements || (item->elements != 0 && element == 0))
            return kInvalidRegister;
        return storeOperand(CEquation::DataItem, double(key));
    }

    // A leading '+' is skipped because from_chars does not accept it. Whole numbers from 0 to 255
    // without a point become IntegerConstant, so "12" is an integer while "300", "12.0" and "-4"
    // are floats.
    int number(const std::string& token)
    {
        if (!isDecimalNumber(token))
            return kUnrecognized;
        const char* first = token.data() + (token[0] == '+' ? 1 : 0);
        double v = 0;
        const auto [end, ec] = std::from_chars(first, token.data() + token.size(), v);
        // The controller holds floating constants in single precision.
        if (ec != std::errc() || end != token.data() + token.size() || std::fabs(v) > double(FLT_MAX))
            return kUnrecognized;
        if (v > 255 || v < 0 || token.find('.') != std::string::npos) {
            // A negative number after an operand is a subtraction: "5 -3" is 5 - 3.
            if (m_previous == TokenClass::Operand && v < 0) {
                if (const int r = storeOperator(EquationTables::kMinus))
                    return r;
                m_previous = TokenClass::Arithmetic;
                v = -v;
            }
            return storeOperand(CEquation::FloatConstant, v);
        }
        return storeOperand(CEquation::IntegerConstant, v);
    }

    // A sixth slot of either kind ends the parse.
    int storeOperand(CEquation::Kind kind, double value)
    {
        // m_k counts the operands stored so far and is the index of the next free slot.
        if (m_k >= CEquation::kSlots)
            return tooMany();
        m_line.kinds[std::size_t(m_k)] = kind;
        m_line.values[std::size_t(m_k)] = value;
        ++m_k;
        return 0;
    }

    int storeOperator(int index)
    {
        if (m_m >= CEquation::kSlots)
            return tooMany();
        m_line.operators[std::size_t(m_m)] = index;
        ++m_m;
        return 0;
    }

    // The last operator slot is cleared before the error is returned.
    int tooMany()
    {
        m_line.operators[CEquation::kSlots - 1] = 0;
        return kTooManyOperations;
    }

    // After an IF, only a unary Boolean operator may follow. Any other operator that comes right
    // after an operator gives a missing operand, and two operands in a row give a syntax error.
    int sequence(TokenClass c)
    {
        if (isOperatorClass(c)) {
            if (m_previous == TokenClass::If) {
                if (!(c == TokenClass::Boolean && m_justStoredUnary))
                    return kMissingOperand;
            } else if (isOperatorClass(m_previous)) {
                return kMissingOperand;
            }
        }
        if (c == TokenClass::Operand && m_previous == TokenClass::Operand)
            return kSyntaxError;
        m_previous = c;
        if (m_first == TokenClass::None)
            m_first = c;
        return 0;
    }

    // The line may not end on an operator, an IF or a NOT flag. It may start with an operator or
    // an IF only when its first operator is unary. Up to kSlots operators could be stored, but
    // only kOperatorSlots are allowed here. The trailing loops clear slots that still hold values
    // from an earlier parse.
    int finish()
    {
        const auto ops = EquationTables::Operators();
        if (isOperatorClass(m_previous) || m_previous == TokenClass::If || m_previous == TokenClass::Special)
            return kMissingOperand;
        if ((isOperatorClass(m_first) || m_first == TokenClass::If) && !ops[std::size_t(m_line.OperatorIndex(0))].unary)
            return kMissingOperand;
        if (m_m > CEquation::kOperatorSlots)
            return tooMany();
        // A standalone NOT is refused when operands outnumber stored operators by exactly one.
        if (m_k - m_m == 1 && m_standaloneNots != 0)
            return kSyntaxError;
        for (int i = m_k; i < CEquation::kSlots; ++i) {
            m_line.kinds[std::size_t(i)] = CEquation::None;
            m_line.values[std::size_t(i)] = 0;
        }
        for (int i = m_m; i < CEquation::kSlots; ++i)
            m_line.operators[std::size_t(i)] = 0;
        return EquationTables::kParseOk;
    }

    // m_k and m_m count stored operands and operators; a NOT that only flagged its operator is not
    // counted in m_m. m_previous and m_first hold the classes of the last and the first token.
    CEquation& m_line;
    const CEquationDoc& m_set;
    int m_k = 0;
    int m_m = 0;
    int m_standaloneNots = 0;
    // This is true only right after a unary operator; sequence uses it to decide what may follow
    // an IF.
    bool m_justStoredUnary = false;
    TokenClass m_previous = TokenClass::None;
    TokenClass m_first = TokenClass::None;
};

} // namespace

// Each operator found in the text gets a blank after it, unless a blank or '=' follows already (so
// "<=" and ":=" stay whole) or it is a minus sign before a digit. It gets a blank before it only
// when a digit or a named constant is glued to it. "5+3" becomes "5 + 3", and "5-3" becomes "5
// -3", which number() then reads as a subtraction.
void EquationParser::NormalizeExpression(std::string& text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& op : EquationTables::Operators()) {
        const std::string_view name = op.name;
        for (std::size_t pos = text.find(name); pos != std::string::npos; pos = text.find(name, pos)) {
            if (insideLongerOperator(text, pos, name)) {
                pos += name.size();
                continue;
            }
            const std::size_t end = pos + name.size();
            const bool negativeNumber = name == "-" && end < text.size() && isDigit(text[end]);
            // Each insertion happens at or after the operator's start, and pos moves along with
            // the text, so the next find starts after the operator.
            if (end < text.size() && text[end] != ' ' && text[end] != '=' && !negativeNumber)
                text.insert(end, 1, ' ');
            if (pos > 0 && text[pos - 1] != ' ' &&
                (isDigit(text[pos - 1]) || endsWithNamedConstant(std::string_view(text).substr(0, pos)))) {
                text.insert(pos, 1, ' ');
                ++pos;
            }
            pos += name.size();
        }
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}

int EquationParser::ParseExpression(CEquation& line, std::string_view text, const CEquationDoc& set)
{
    return Parse(line, set).Run(text);
}

bool EquationParser::ValidateLine(CEquation& line, std::string_view expression, const CEquationDoc& set,
                                  std::string& text)
{
    // A comment line is never parsed; its text only gets the comment prefix if it lacks one.
    if (line.IsComment()) {
        text = std::string(expression);
        if (!text.starts_with(CEquation::kCommentPrefix))
            text = std::string(CEquation::kCommentPrefix) + text;
        line.text = text;
        return true;
    }
    int r = ParseExpression(line, expression, set);
    // An assigned result takes the fourth operator word for the assignment.
    if (r == EquationTables::kParseOk && line.destination != EquationTables::kTempBool &&
        line.destination != EquationTables::kTempFloat && line.OperatorIndex(3) != EquationTables::kNull)
        r = kTooManyOperations;
    // On failure, line.text keeps its previous value, while the slots may hold a partial parse.
    if (r != EquationTables::kParseOk) {
        text = Format("Error %d - %s", r, std::string(EquationTables::ParseResultText(r)).c_str());
        return false;
    }
    text = EquationText::DisplayText(line, set.Catalogue());
    line.text = text;
    return true;
}

} // namespace velquist
