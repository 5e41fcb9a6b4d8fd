/*
 * Turns an equation set into a numbered text listing and reads such a listing back into a set.
 * Show prints each line as its position followed by the text ValidateLine produces for it. Import
 * works in two passes. First it splits each listed line into a destination and an expression,
 * turns data-item descriptions back into "@key" form through DescriptionReader, and collects the
 * lines in a scratch set. Then it validates each expression against that scratch set. The target
 * set is replaced only when every line has passed both passes.
 */
#include "equations/EquationListing.h"

#include "equations/CEquationDoc.h"
#include "equations/EquationParser.h"
#include "equations/EquationTables.h"
#include "equations/EquationText.h"
#include "model/DataItemCatalogue.h"
#include "text/Format.h"

#include <algorithm>
#include <cctype>

namespace velquist {

namespace {

using T = EquationTables;

constexpr int kInvalidRegister = 3;
constexpr int kIndexOutOfRange = 4;

// Formats a parse result as "Error <code> - <text>", with the text taken from EquationTables.
std::string errorText(int code) { return Format("Error %d - %s", code, std::string(T::ParseResultText(code)).c_str()); }

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Compares case-insensitively, so "digout" matches "DIGOUT".
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

// A trailing carriage return is removed too, so lines of a CRLF listing split on '\n' trim
// cleanly.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Reads digits at `pos`; false when there are none.
bool digitsAt(std::string_view text, std::size_t& pos, int& value)
{
    // Reads at most six digits, so the value stays below 1000000. For example, "12)" from position
    // 0 gives 12 with pos 2, and "x" gives false with pos unchanged.
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && isDigit(text[pos]) && pos - start < 6)
        value = value * 10 + (text[pos++] - '0');
    return pos > start;
}

// Data-item descriptions back to "@key": at each word, the longest description of a catalogue
// item that stands there ("Arm 2 Batch Data Gross Volume", "Digital I/O Status(3) Input State").
class DescriptionReader {
public:
    explicit DescriptionReader(const DataItemCatalogue* catalogue) : m_catalogue(catalogue) {}

    // Descriptions are looked for only at the start of the text or after a blank; everything else
    // is copied a character at a time. Example: "Arm 2 Batch Data Gross Volume + 1" becomes "@"
    // plus that item's key, then " + 1", when the catalogue holds the item.
    std::string Keys(std::string_view text) const
    {
        std::string out;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = pos;
            std::uint32_t key = 0;
            if ((pos == 0 || text[pos - 1] == ' ') && match(text, pos, end, key)) {
                out += "@" + std::to_string(key);
                pos = end;
            } else {
                out += text[pos++];
            }
        }
        return out;
    }

private:
    bool match(std::string_view text, std::size_t pos, std::size_t& end, std::uint32_t& key) const
    {
        if (!m_catalogue)
            return false;
        // An "Arm n " prefix with n in 1..16 sets arm to n-1 and moves the match past it.
        // Otherwise arm stays -1, and only items without an arm prefix can match.
        int arm = -1;
        std::size_t q = pos;
        if (text.substr(q).starts_with("Arm ")) {
            std::size_t d = q + 4;
            int n = 0;
            if (digitsAt(text, d, n) && d < text.size() && text[d] == ' ' && n >= 1 && n <= 16) {
                arm = n - 1;
                q = d + 1;
            }
        }
        bool found = false;
        int previousGroup = -1, previousType = -1, ordinal = 0;
        for (const auto& item : m_catalogue->items()) {
            // ordinal counts consecutive catalogue items of the same group and type, starting at
            // 0, and goes into the key with them.
            ordinal = (item->group == previousGroup && item->type == previousType) ? ordinal + 1 : 0;
            previousGroup = item->group;
            previousType = item->type;
            if (EquationText::HasArmPrefix(item->group) != (arm >= 0))
                continue;
            std::size_t r = 0;
            int element = 0;
            // A later item replaces the current match only when it reaches strictly further, so
            // the longest description wins and a tie keeps the first.
            if (!matchItem(text, q, *item, r, element) || (found && r <= end))
                continue;
            const std::uint32_t candidate =
                DataItemCatalogue::MakeKey(std::max(arm, 0), item->type, item->group, ordinal, element);
            // The built key must lead back to this same item; otherwise the description is not
            // taken as a reference to it.
            if (m_catalogue->FindDataItem(candidate) != item.get())
                continue;
            found = true;
            end = r;
            key = candidate;
        }
        return found;
    }

    // "Group Name" or "Group(e) Name" at q, ending at the end of the text or a blank.
    static bool matchItem(std::string_view text, std::size_t q, const CParam& item, std::size_t& end, int& element)
    {
        const std::string_view group = DataItemCatalogue::GroupName(item.group);
        if (!text.substr(q).starts_with(group))
            return false;
        std::size_t r = q + group.size();
        element = 0;
        if (item.elements != 0) {
            if (r >= text.size() || text[r] != '(')
                return false;
            ++r;
            // The digits are optional: "Group() Name" gives element 0.
            digitsAt(text, r, element);
            if (r >= text.size() || text[r] != ')')
                return false;
            ++r;
        }
        const std::string name = " " + item.name;
        if (!text.substr(r).starts_with(name))
            return false;
        r += name.size();
        // The match must end at a blank or at the end of the text, so a description that is only
        // the start of a longer word is not taken.
        if (r < text.size() && text[r] != ' ')
            return false;
        end = r;
        return true;
    }

    const DataItemCatalogue* m_catalogue;
};

// Splits a listed line into its destination and its right-hand side.
bool splitLine(std::string_view text, CEquation& line, std::string& expression, std::string& error)
{
    // A comment keeps its whole text, leading ";" included, as its expression.
    if (text.starts_with(";")) {
        line.destination = T::kComment;
        expression = std::string(text);
        return true;
    }
    const std::string_view alarm = T::Registers()[T::kUserAlarm].name;
    const std::string_view notUsed = T::Registers()[T::kNotUsed].name;
    std::string_view rest;
    // The user-alarm line has no "=": everything after its name is its expression.
    if (startsWithNoCase(text, alarm) && (text.size() == alarm.size() || text[alarm.size()] == ' ')) {
        line.destination = T::kUserAlarm;
        line.destinationIndex = 0;
        expression = std::string(trim(text.substr(alarm.size())));
        return true;
    }
    std::string_view name;
    if (startsWithNoCase(text, notUsed)) {
        // The not-used name is cut by its own length rather than at the first blank or "=".
        name = text.substr(0, notUsed.size());
        rest = trim(text.substr(notUsed.size()));
    } else {
        // "DIGOUT5 = ..." as shown, or "digout5=..." as typed.
        const std::size_t end = text.find_first_of(" =");
        name = text.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : trim(text.substr(end));
    }
    // trim has dropped the blanks, so a destination must be followed by "="; "DIGOUT5 5" or a bare
    // "DIGOUT5" gives error 5.
    if (!rest.starts_with("=")) {
        error = errorText(5);
        return false;
    }
    // Index 1 is used when the name carries no digits, so "DIGOUT = ..." means DIGOUT1.
    if (!EquationListing::Destination(name, 1, line, error))
        return false;
    expression = std::string(trim(rest.substr(1)));
    return true;
}

} // namespace

std::string EquationListing::ShowLine(const CEquation& line, const CEquationDoc& set)
{
    if (line.IsComment())
        return line.text;
    CEquation copy = line;
    std::string text;
    // Validating a copy yields the line's listed text; a line that fails is shown as "?".
    return EquationParser::ValidateLine(copy, EquationText::ExpressionText(line), set, text) ? text : "?";
}

std::vector<std::string> EquationListing::Show(const CEquationDoc& set)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < set.Lines().size(); ++i)
        lines.push_back(Format("%03d  ", int(i + 1)) + ShowLine(set.Lines()[i], set));
    return lines;
}

bool EquationListing::Destination(std::string_view name, int index, CEquation& line, std::string& error)
{
    struct Named {
        std::string_view name;
        int row;
        int low, high; // register numbers; the row is row + n - low for rows that repeat
        bool repeats;
    };
    // Each repeating name gives every register its own row: DIGOUT5 becomes row kFirstDigOut + 4
    // with index 5. The other names keep one row and put the number in destinationIndex, so
    // TEMPBOOL12 is row kTempBool with index 12.
    static constexpr Named kNames[] = {
        {"TEMPBOOL", T::kTempBool, 0, 0x7FFF, false},   {"USERBOOL", T::kUserBool, 1, 100, false},
        {"TEMPFLOAT", T::kTempFloat, 0, 0x7FFF, false}, {"USERFLOAT", T::kUserFloat, 1, 100, false},
        {"DIGOUT", T::kFirstDigOut, 1, 78, true},       {"TIMER", T::kFirstTimer, 1, 16, true},
        {"ANA_OUT", T::kFirstAnaOut, 1, 6, true},
    };
    if (startsWithNoCase(name, T::Registers()[T::kUserAlarm].name) &&
        name.size() == T::Registers()[T::kUserAlarm].name.size()) {
        line.destination = T::kUserAlarm;
        line.destinationIndex = 0;
        return true;
    }
    // These fixed rows need the whole name to match, case aside.
    for (int row : {T::kNotUsed, T::kComment}) {
        if (startsWithNoCase(name, T::Registers()[std::size_t(row)].name) &&
            name.size() == T::Registers()[std::size_t(row)].name.size()) {
            line.destination = row;
            line.destinationIndex = 0;
            return true;
        }
    }
    for (const Named& n : kNames) {
        if (!startsWithNoCase(name, n.name))
            continue;
        std::string_view digits = name.substr(n.name.size());
        int number = index;
        if (!digits.empty()) {
            std::size_t pos = 0;
            // The digits must make up the whole rest of the name, and there can be at most six:
            // "DIGOUT5A" and "DIGOUT1234567" both give error 3.
            if (!digitsAt(digits, pos, number) || pos != digits.size()) {
                error = errorText(kInvalidRegister);
                return false;
            }
        }
        // A number outside the name's range gives error 4, for example DIGOUT79 or USERBOOL0.
        if (number < n.low || number > n.high) {
            error = errorText(kIndexOutOfRange);
            return false;
        }
        line.destination = n.repeats ? n.row + number - n.low : n.row;
        line.destinationIndex = std::int16_t(number);
        return true;
    }
    error = errorText(kInvalidRegister);
    return false;
}

bool EquationListing::Import(std::string_view listing, CEquationDoc& set, std::string& error)
{
    // The destinations first, so that a temporary may be used above the line that defines it.
    struct Pending {
        int number;
        std::string expression;
    };
    // The scratch set shares the catalogue but has no Ui.
    CEquationDoc scratch(set.Catalogue());
    std::vector<Pending> pending;
    const DescriptionReader descriptions(set.Catalogue());
    int number = 0;
    while (!listing.empty()) {
        const std::size_t eol = listing.find('\n');
        std::string_view text = listing.substr(0, eol);
        listing = eol == std::string_view::npos ? std::string_view() : listing.substr(eol + 1);
        // number counts every physical line, blank ones included, so messages name the line of the
        // listing.
        ++number;
        text = trim(text);
        if (text.empty())
            continue;
        // "001  ..." as shown: a line number and blanks before the text.
        std::size_t digits = 0;
        while (digits < text.size() && isDigit(text[digits]))
            ++digits;
        // A leading number is stripped only when a blank follows it, so "5=..." is not taken for a
        // line number.
        if (digits > 0 && digits < text.size() && text[digits] == ' ')
            text = trim(text.substr(digits));
        CEquation line;
        std::string expression, why;
        if (!splitLine(text, line, expression, why)) {
            error = Format("line %d: ", number) + why;
            return false;
        }
        if (!line.IsComment()) {
            // Descriptions are turned into "@key" form before the expression is normalized.
            expression = descriptions.Keys(expression);
            EquationParser::NormalizeExpression(expression);
        }
        scratch.Lines().push_back(line);
        pending.push_back({number, std::move(expression)});
    }
    // Every destination is set before this pass, so a line may use a temporary that a later line
    // defines. pending[i] and scratch line i were pushed together and stay aligned.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        std::string text;
        if (!EquationParser::ValidateLine(scratch.Lines()[i], pending[i].expression, scratch, text)) {
            error = Format("line %d: ", pending[i].number) + text;
            return false;
        }
    }
    // Reached only when every line has validated; each failure above returns with set untouched.
    set.Lines() = std::move(scratch.Lines());
    return true;
}

} // namespace velquist
