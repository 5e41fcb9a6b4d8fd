/*
 * Decides which program codes are edited as check boxes, supplies the boxes' labels and
 * explanation, and converts between the stored decimal text and the bit set. A caller gets the
 * kind from KindFor, passes it to Labels and Explanation, and converts the value with ValueToBits
 * and BitsToValue.
 */
#include "model/BitPattern.h"

#include "model/CDirectory.h"
#include "text/LeadingNumber.h"

namespace velquist {

BitPattern::Kind BitPattern::KindFor(int directoryType, int code)
{
    if (directoryType == CDirectory::System) {
        if (code >= 602 && code <= 685)
            return Kind::Alarm;
        // Only every third code in the range qualifies: 815 % 3 = 2, so 815 is a meter, while 814
        // is not.
        if (code >= 812 && code <= 881 && code % 3 == 2)
            return Kind::Meter;
        if (code == 98)
            return Kind::Additive;
    }
    // For example, Recipe 22 has 22 % 3 = 1 and is a product, while 23 gives None.
    if (directoryType == CDirectory::Recipe && code >= 19 && code <= 88 && code % 3 == 1)
        return Kind::Product;
    return Kind::None;
}

std::vector<std::string> BitPattern::Labels(Kind kind)
{
    std::vector<std::string> labels;
    switch (kind) {
    case Kind::Alarm:
        labels = {"Allow Clearing in Run or Ready Mode", "Energize Alarm Relay 1", "Energize Alarm Relay 2"};
        break;
    case Kind::Meter:
        for (int i = 1; i <= 6; ++i)
            labels.push_back("Meter " + std::to_string(i));
        // Downstream is bit 6, after the six meters.
        labels.push_back("Downstream");
        break;
    case Kind::Product:
        for (int i = 1; i <= 6; ++i)
            labels.push_back("Product " + std::to_string(i));
        break;
    case Kind::Additive:
        // The controller's own labels spell three of them "Additve".
        for (int i = 1; i <= 24; ++i)
            labels.push_back((i == 2 || i == 10 || i == 18 ? "Additve " : "Additive ") + std::to_string(i));
        break;
    case Kind::None: break;
    }
    return labels;
}

std::string BitPattern::Explanation(Kind kind)
{
    switch (kind) {
    case Kind::Meter:
        return "Check the appropriate boxes to select that meter. Check downstream if plumbed after header.";
    case Kind::Product: return "Check the appropriate box to select that product";
    case Kind::Alarm:
    case Kind::Additive: return "Check the appropriate boxes for desired function";
    case Kind::None: break;
    }
    return {};
}

std::uint32_t BitPattern::ValueToBits(const std::string& value)
{
    return static_cast<std::uint32_t>(LeadingNumber::ToInt(value));
}

// The bits are written as a signed 32-bit number, so bit 31 makes the value negative: 0x80000001
// gives "-2147483647".
std::string BitPattern::BitsToValue(std::uint32_t bits) { return std::to_string(static_cast<std::int32_t>(bits)); }

} // namespace velquist
