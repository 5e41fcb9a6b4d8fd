/*
 * Checks a report entry's printf-style format string in two stages. ValidateFormat checks the
 * pattern's shape: one percent sign, its length, the flags, the width and the precision. It also
 * finds the type letter and any size modifier. checkType then matches that letter against the data
 * type. The result is a Code, and FailureMessage turns it into the dialog text through CodeTexts.
 */
#include "reports/ReportFormat.h"

#include "model/CParam.h"
#include "reports/ReportItem.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace velquist {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number read as atoi reads it (blanks, a sign, digits; nothing else counts), kept within
// the int range so a long run of digits cannot overflow.
long long signedNumber(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long n = 0;
    for (; i < s.size() && isDigit(s[i]); ++i)
        n = std::min<long long>(n * 10 + (s[i] - '0'), INT_MAX);
    return negative ? -n : n;
}

// The type letter against the data type; Ok when it fits.
int checkType(int dataType, char type, char modifier)
{
    const auto in = [type](const char* set) { return type != '\0' && std::strchr(set, type) != nullptr; };
    switch (dataType) {
    case 0: return type == 's' ? ReportFormat::Ok : ReportFormat::TypeMismatch;
    case 1:
    case 6:
    case 9:
        // These data types also take 'c', then fall through to the integer letters.
        if (type == 'c')
            return ReportFormat::Ok;
        [[fallthrough]];
    case 2:
    case 3:
    case 7:
    case 8:
        if (!in("diouxX"))
            return ReportFormat::TypeMismatch;
        // 32-bit values need the long modifier.
        if ((dataType == 3 || dataType == 8) && modifier != 'l')
            return ReportFormat::MissingModifier;
        return ReportFormat::Ok;
    case 4:
    case 5: return in("feEgG") ? ReportFormat::Ok : ReportFormat::TypeMismatch;
    // Data types outside 0..9 accept whatever letter was found, even none.
    default: return ReportFormat::Ok;
    }
}

} // namespace

const std::array<std::string_view, ReportFormat::kCodes>& ReportFormat::CodeTexts()
{
    static const std::array<std::string_view, kCodes> texts = {
        "OK",
        "Invalid frame (percent char missing or duplicated).",
        "Format string exceeds maximum length.",
        "Missing or invalid type specifier",
        "Missing required modifier.(ld for Long Integer?).",
        "Type specifier does not match item data type",
        "Illegal flag character - must be <SPACE>,+, or -",
        "Entered width/precision value out of range.",
    };
    return texts;
}

std::string ReportFormat::FailureMessage(int code)
{
    const auto& texts = CodeTexts();
    // A code outside 0..7 gives an empty text, leaving only the prefix.
    const std::string_view text = code >= 0 && code < kCodes ? texts[std::size_t(code)] : std::string_view();
    return "Invalid Format String - " + std::string(text);
}

int ReportFormat::ValidateFormat(int dataType, std::string_view f)
{
    // More than one '%' would ask for more values, and '*' would take a width from an argument, so
    // both are refused before any other check.
    if (std::count(f.begin(), f.end(), '%') != 1 || f.find('*') != std::string_view::npos)
        return InvalidFrame;
    if (f.size() > ReportItem::kMaxFormatLength)
        return TooLong;
    const std::size_t percent = f.find('%');
    std::size_t letter = percent + 1;
    // The first letter after '%' is the type or a modifier; the digits, dots and flags before it
    // form the spec.
    while (letter < f.size() && !isLetter(f[letter]))
        ++letter;
    if (letter >= f.size())
        return MissingType;
    // A size modifier stands before the type letter.
    char modifier = '\0';
    char type = f[letter];
    // For "%8.2lf" the scan stops at 'l', a modifier, so the type becomes 'f' and the spec is
    // "8.2": width 8, precision 2, and checkType(4, 'f', 'l') gives Ok.
    if (std::strchr("FLhNl", type)) {
        modifier = type;
        type = letter + 1 < f.size() ? f[letter + 1] : '\0';
    }
    const char first = f[percent + 1];
    // The character right after '%' must be a digit, a flag or the type letter itself as in "%d";
    // "%=5d" is refused here.
    if (!isDigit(first) && letter != percent + 1 && !std::strchr(" +-#", first))
        return IllegalFlag;
    // Width up to the first "." before the letter, precision the digits after it.
    const std::string_view spec = f.substr(percent + 1, letter - percent - 1);
    const std::size_t dot = spec.find('.');
    // Flags stay in the width text: "-8" reads as -8 and " 5" as 5, so a left-justified width
    // never exceeds the limit.
    const long long width = signedNumber(spec.substr(0, dot));
    long long precision = 0;
    if (dot != std::string_view::npos)
        precision = signedNumber(spec.substr(dot + 1));
    if (width > kMaxWidth || precision > kMaxWidth)
        return OutOfRange;
    return checkType(dataType, type, modifier);
}

int ReportFormat::CheckedType(const ReportItem& entry, const CParam* dataItem)
{
    if (entry.itemType == ReportItem::DataValue && dataItem && !dataItem->HasOptions())
        return dataItem->type;
    return CParam::kTextType;
}

} // namespace velquist
