#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velquist::sim {

// One definition the controller hands out: a program code of a directory or a data item of
// the catalogue. The name carries the controller's "{X" suffixes; the program cuts them off
// and turns them into flags.
struct Definition {
    int code = 0;
    std::uint8_t type = 0; // 0 text, 4/5 floating point, any other integer
    std::uint8_t group = 0;
    std::uint8_t ordinal = 0; // catalogue: position in its (group, type) run
    std::uint8_t elements = 0; // catalogue: number of indexed elements
    float minimum = 0;
    float maximum = 0; // text: longest value; option list: index of the last option
    std::string format;
    std::uint8_t width = 0;
    std::uint8_t precision = 0;
    std::string name;
    std::string description;
    std::vector<std::string> options;

    // Flag bits the program derives from the name's suffixes and the option list.
    static constexpr std::uint16_t kOptionList = 0x01;
    static constexpr std::uint16_t kReadOnly = 0x02;
    static constexpr std::uint16_t kSequential = 0x10;
    static constexpr std::uint16_t kRatio = 0x20;
    static constexpr std::uint16_t kUnloading = 0x40;
    static constexpr std::uint16_t kHybrid = 0x80;
    static constexpr std::uint16_t kBlending = 0xB0;
    std::uint16_t Flags() const;

    bool IsText() const { return type == 0; }
    bool IsFloat() const { return type == 4 || type == 5; }
    bool IsReadOnly() const { return (Flags() & kReadOnly) != 0; }

    // The definition as a binary reply carries it after the status word.
    std::vector<std::uint8_t> ReplyData() const;
};

} // namespace velquist::sim
