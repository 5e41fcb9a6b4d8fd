#include "model/CParam.h"

#include "model/PrintfFormat.h"
#include "text/LeadingNumber.h"

#include <cmath>
#include <cstdio>

namespace velquist {

int CParam::OptionCount() const
{
    // Guard the conversion: a hostile maximum (NaN, 1e30) must not become a huge count. No
    // drop-down list of the controller comes near the cap.
    if (!(maximum > -1.0f))
        return 0;
    if (maximum >= float(kMaxOptions - 1))
        return kMaxOptions;
    return int(maximum) + 1;
}

void CParam::ResizeValues(std::size_t count) { values.assign(count == 0 ? 1 : count, std::string()); }

const std::string& CParam::Value(std::size_t index) const
{
    static const std::string kEmpty;
    return index < values.size() ? values[index] : kEmpty;
}

bool CParam::SetValue(std::size_t index, std::string value)
{
    if (index >= values.size())
        return false;
    values[index] = std::move(value);
    return true;
}

std::string CParam::DisplayValue(std::size_t index) const { return DisplayText(Value(index)); }

std::string CParam::DisplayText(const std::string& value) const
{
    if (value.empty())
        return {};
    if (IsText())
        return value;

    // The definition's format with a zero flag put in place of its first character: "%*.*f"
    // becomes "%0*.*f", so integers print at least `width` digits.
    const std::string pattern = format.empty() ? std::string() : "%0" + format.substr(1);
    auto fmt = PrintfFormat::Parse(pattern);

    if (IsFloat()) {
        std::string copy = value;
        if (auto comma = copy.rfind(','); comma != std::string::npos)
            copy[comma] = '.';
        const double number = LeadingNumber::ToDouble(copy);
        if (!fmt) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", int(precision), number);
            return buf;
        }
        return fmt->Format(width, precision, number);
    }
    const std::int32_t number = LeadingNumber::ToInt(value);
    if (!fmt)
        return std::to_string(number);
    return fmt->Format(width, width, double(number));
}

std::string CParam::RangeHint() const
{
    char buf[1200]; // room for two numbers at the largest precision a byte can give
    if (IsText()) {
        std::snprintf(buf, sizeof buf, "Enter up to %-1.0f characters of text", double(maximum));
        return buf;
    }
    if (HasOptions())
        return "Select desired option from list";
    const int decimals = IsFloat() ? precision : 0;
    const bool general = format.find_first_of("eEgG") != std::string::npos;
    std::snprintf(buf, sizeof buf, general ? "(%*.*g - %*.*g)" : "(%*.*f - %*.*f)", 0, decimals, double(minimum), 0,
                  decimals, double(maximum));
    return buf;
}

std::string CParam::ApplicabilityText() const
{
    std::string text;
    auto add = [&text](const char* part) {
        if (!text.empty())
            text += ", ";
        text += part;
    };
    if (flags & kReadOnly)
        add("Read Only");
    if ((flags & kBlending) == kBlending)
        add("Blending");
    else if (flags & kHybrid)
        add("Hybrid");
    else if (flags & kRatio)
        add("Ratio");
    else if (flags & kSequential)
        add("Sequential");
    if (flags & kUnloading)
        add("Unloading ");
    return text;
}

} // namespace velquist
