#pragma once

#include "Definition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velquist::sim {

// Collects the program codes of one directory in the controller's own style: each name
// starts with the code's three digits, integers use "%*.*d", floats "%*.*f", texts "%s".
// The group is the controller's group number of the codes that follow.
class CodeTable {
public:
    void SetGroup(std::uint8_t group) { m_group = group; }

    Definition& Int(int code, const std::string& name, double minimum, double maximum, const std::string& help,
                    int width = 1);
    // Floats show with width 0: the value takes just the room it needs.
    Definition& Float(int code, const std::string& name, double minimum, double maximum, int precision,
                      const std::string& help);
    Definition& Text(int code, const std::string& name, int maxLength, const std::string& help);
    // A value picked from `options`; its number is stored.
    Definition& Choice(int code, const std::string& name, std::vector<std::string> options, const std::string& help,
                       int width = 1);

    std::vector<Definition> Take() { return std::move(m_codes); }

private:
    Definition& Add(int code, const std::string& name, std::uint8_t type, const std::string& help);

    std::uint8_t m_group = 0;
    std::vector<Definition> m_codes;
};

// "Name 3" for n = 3: the numbered names of repeated blocks.
std::string Numbered(const std::string& pattern, int n);

} // namespace velquist::sim
