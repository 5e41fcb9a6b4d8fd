/*
 * Checks the text typed for one parameter and returns the value to store or a message for the
 * person. Validate picks one path: an option list's entry passes as is, text goes to ValidateText
 * (and the one time-string code on to ValidateTimeString), and anything else goes to
 * ValidateNumber. Each path ends in accept or refuse, and number refusals quote the parameter's
 * bounds through rangeMessage.
 */
#include "model/ParamValidation.h"

#include "model/CParam.h"
#include "text/LeadingNumber.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace velquist {

namespace {

ParamValidation::Result refuse(std::string message) { return {false, {}, std::move(message)}; }
ParamValidation::Result accept(std::string value) { return {true, std::move(value), {}}; }

// Prints FLT_DIG significant digits with %g, so a bound of 0.1f reads 0.1 rather than the longer
// digits of its double value.
std::string realText(float v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", FLT_DIG, double(v));
    return buf;
}

std::string rangeMessage(const CParam& param)
{
    return "Please enter a number between " + realText(param.minimum) + " and " + realText(param.maximum) + ".";
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::size_t digitsAt(std::string_view s, std::size_t i)
{
    std::size_t n = 0;
    while (i + n < s.size() && s[i + n] >= '0' && s[i + n] <= '9')
        ++n;
    return n;
}

// Whether the text is one decimal number (sign, digits with an optional point, an optional
// exponent) with nothing but blanks around it. The conversion alone would take "abc" and
// "0x10" as 0 and send that.
bool isDecimalNumber(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Integer and fraction digits are counted together, so ".5" and "5." pass while "." or a lone
    // sign is refused.
    std::size_t mantissa = digitsAt(s, i);
    i += mantissa;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fraction = digitsAt(s, i + 1);
        i += 1 + fraction;
        mantissa += fraction;
    }
    if (mantissa == 0)
        return false;
    // An exponent letter needs at least one digit after its optional sign: "1e5" passes, while
    // "1e" and "1e+" are refused.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t exponent = digitsAt(s, j);
        if (exponent == 0)
            return false;
        i = j + exponent;
    }
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return i == s.size();
}

} // namespace

bool ParamValidation::IsTimeStringCode(const CParam& param)
{
    return param.IsText() && param.group == 12 && param.code == 732;
}

ParamValidation::Result ParamValidation::Validate(const CParam& param, const std::string& text)
{
    // Options are tested before the text type, so a text parameter with an option list skips the
    // length check.
    if (param.HasOptions())
        return accept(text); // the chosen entry of the option list
    if (param.IsText())
        return ValidateText(param, text);
    return ValidateNumber(param, text);
}

ParamValidation::Result ParamValidation::ValidateText(const CParam& param, const std::string& text)
{
    // A maximum of 40.7 allows 40 characters; a maximum at or below 0 allows only empty text.
    const int limit = param.maximum > 0 ? int(std::min(param.maximum, 65535.0f)) : 0;
    if (int(text.size()) > limit) {
        char msg[80];
        std::snprintf(msg, sizeof msg, "Please enter no more than %d characters.", limit);
        return refuse(msg);
    }
    if (IsTimeStringCode(param))
        return ValidateTimeString(text);
    return accept(text);
}

ParamValidation::Result ParamValidation::ValidateTimeString(const std::string& text)
{
    static const char* kMessage = "Must be valid time string of form HH:MMT where T=A (AM), P (PM) or M (Military)";
    std::string value = text;
    // A letter counts only at index 5 or later, so finding one also means value[2] exists.
    const std::size_t letter = value.size() > 5 ? value.find_first_of("AaPpMm", 5) : std::string::npos;
    if (letter == std::string::npos)
        return refuse(kMessage);
    value[letter] = char(std::toupper(static_cast<unsigned char>(value[letter])));
    if (value[2] != ':')
        return refuse(kMessage);
    const int hours = LeadingNumber::ToInt(value);
    const int minutes = LeadingNumber::ToInt(std::string_view(value).substr(3));
    const bool military = value[letter] == 'M';
    // "07:30p" becomes "07:30P" and passes; "13:00P" is refused because non-military hours must be
    // below 13, while "13:00M" passes.
    if (minutes < 0 || minutes > 59 || hours >= 24 || (!military && hours >= 13))
        return refuse(kMessage);
    return accept(value);
}

ParamValidation::Result ParamValidation::ValidateNumber(const CParam& param, const std::string& text)
{
    // A decimal value's last comma is its point, as its display form reads it.
    std::string numberText = text;
    // Only for floats: "1,5" is checked as "1.5", while a comma in an integer value stays and
    // fails the number check.
    if (const auto comma = numberText.rfind(','); param.IsFloat() && comma != std::string::npos)
        numberText[comma] = '.';
    // An empty field converts to 0 and is checked like that number; any other text must be a
    // number.
    const bool empty = std::all_of(text.begin(), text.end(), isBlank);
    if (!empty && !isDecimalNumber(numberText))
        return refuse(rangeMessage(param));
    const double number = LeadingNumber::ToDouble(numberText);
    if (number >= 1e+39 || number <= -1e+38)
        return refuse("Value out of range");
    // Beyond the single-precision range the number is infinite there, which the range check
    // below then refuses.
    const float single = std::fabs(number) > double(FLT_MAX) ? (number > 0 ? std::numeric_limits<float>::infinity()
                                                                           : -std::numeric_limits<float>::infinity())
                                                             : float(number);
    // Written as a negated range test so that a NaN bound refuses every value.
    if (!(single >= param.minimum && single <= param.maximum))
        return refuse(rangeMessage(param));
    // The typed text is stored, not numberText, so a float's comma is kept.
    return accept(text);
}

int ParamValidation::HelpContext(int directoryType, int code) { return directoryType * 1000 + code + 10000; }

std::string ParamValidation::DialogTitle(const std::string& directoryDisplayName, int code, const std::string& name,
                                         bool perInstanceSections)
{
    const int digits = perInstanceSections ? 2 : 3;
    const std::size_t cut = perInstanceSections ? 3 : 4;
    const std::string shortName = name.size() > cut ? name.substr(cut) : std::string();
    char title[256];
    // The precision zero-pads the code (7 prints as 007); "012 Speed" with cut 4 leaves "Speed", a
    // name no longer than the cut leaves nothing, and the title stops at 255 characters.
    std::snprintf(title, sizeof title, "%s %.*d - %s", directoryDisplayName.c_str(), digits, code, shortName.c_str());
    return title;
}

} // namespace velquist
