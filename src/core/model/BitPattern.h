#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velquist {

// Program codes that hold a set of switches as a decimal number, edited as check boxes.
class BitPattern {
public:
    enum class Kind { None, Alarm, Meter, Product, Additive };

    // Which variant a code of a directory type uses: System 602..685 alarms, System 812..881
    // with code mod 3 = 2 meters, Recipe 19..88 with code mod 3 = 1 products, System 98
    // additives.
    static Kind KindFor(int directoryType, int code);
    // The check-box labels, bit 0 first.
    static std::vector<std::string> Labels(Kind kind);
    // The explanatory text above the boxes.
    static std::string Explanation(Kind kind);

    // The stored value's leading number as bits 0..31.
    static std::uint32_t ValueToBits(const std::string& value);
    // The checked boxes as the stored value ("%d").
    static std::string BitsToValue(std::uint32_t bits);
};

} // namespace velquist
