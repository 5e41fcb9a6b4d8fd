#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velquist {

// One program-code or data-item definition, as the controller declares it, with the values
// of that code (one text per instance) and its security level.
class CParam {
public:
    // Flag bits.
    static constexpr std::uint16_t kHasOptions = 0x01;
    static constexpr std::uint16_t kReadOnly = 0x02;
    static constexpr std::uint16_t kSequential = 0x10;
    static constexpr std::uint16_t kRatio = 0x20;
    static constexpr std::uint16_t kUnloading = 0x40;
    static constexpr std::uint16_t kHybrid = 0x80;
    static constexpr std::uint16_t kBlending = 0xB0;

    // Data types: 0 text, 4 and 5 floating point, every other value an integer.
    static constexpr std::uint8_t kTextType = 0;

    std::uint16_t code = 0;
    std::uint16_t flags = 0;
    std::uint8_t type = 0;
    std::uint8_t group = 0;
    std::uint8_t ordinal = 0;
    std::uint8_t elements = 0;
    float minimum = 0;
    float maximum = 0;
    std::string format; // printf-style with '*' width and precision, at most 9 characters
    std::uint8_t width = 0;
    std::uint8_t precision = 0;
    std::string name; // at most 41 characters
    std::string description; // at most 149 characters
    std::vector<std::string> options; // maximum + 1 texts when kHasOptions is set

    // One value per instance; empty means "not programmed".
    std::vector<std::string> values;
    // 0..4 for levels 1..5; -1 when no level has been set.
    int securityLevel = -1;

    bool IsText() const { return type == kTextType; }
    bool IsFloat() const { return type == 4 || type == 5; }
    bool HasOptions() const { return (flags & kHasOptions) != 0; }
    bool IsReadOnly() const { return (flags & kReadOnly) != 0; }

    // The number of option texts the definition declares: integer part of maximum + 1.
    int OptionCount() const;
    static constexpr int kMaxOptions = 255;

    // Sizes the value array (at least one entry), all values empty.
    void ResizeValues(std::size_t count);
    // The value at `index`, or an empty text outside the array.
    const std::string& Value(std::size_t index) const;
    // Sets the value; an index outside the array is ignored (false).
    bool SetValue(std::size_t index, std::string value);

    // Display and transmission text of one value: text as stored; numbers formatted with the
    // definition's format, zero-padded; empty stays empty.
    std::string DisplayValue(std::size_t index) const;
    // The same for a text that is not stored yet.
    std::string DisplayText(const std::string& value) const;
    // The hint beside the value field of the edit dialog.
    std::string RangeHint() const;
    // For which loading kinds the code is used, and whether it is read only.
    std::string ApplicabilityText() const;
};

} // namespace velquist
