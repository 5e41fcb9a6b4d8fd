/*
 * Each adder appends a Definition carrying the current group and returns it by reference, so
 * callers can set more fields. The reference holds only until the next add, because emplace_back
 * may move the vector's elements.
 */
#include "CodeTable.h"

#include <cstdio>

namespace velquist::sim {

Definition& CodeTable::Add(int code, const std::string& name, std::uint8_t type, const std::string& help)
{
    char prefix[8];
    // Code 103 gives the prefix "103 ". Only the last three digits count, so 1103 also gives "103
    // ".
    std::snprintf(prefix, sizeof prefix, "%03d ", code % 1000);
    Definition& d = m_codes.emplace_back();
    d.code = code;
    d.type = type;
    d.group = m_group;
    d.name = prefix + name;
    d.description = help;
    return d;
}

Definition& CodeTable::Int(int code, const std::string& name, double minimum, double maximum, const std::string& help,
                           int width)
{
    Definition& d = Add(code, name, 2, help);
    d.format = "%*.*d";
    d.minimum = float(minimum);
    d.maximum = float(maximum);
    d.width = std::uint8_t(width);
    return d;
}

Definition& CodeTable::Float(int code, const std::string& name, double minimum, double maximum, int precision,
                             const std::string& help)
{
    Definition& d = Add(code, name, 4, help);
    d.format = "%*.*f";
    d.minimum = float(minimum);
    d.maximum = float(maximum);
    d.precision = std::uint8_t(precision);
    return d;
}

Definition& CodeTable::Text(int code, const std::string& name, int maxLength, const std::string& help)
{
    Definition& d = Add(code, name, 0, help);
    d.format = "%s";
    d.maximum = float(maxLength);
    return d;
}

Definition& CodeTable::Choice(int code, const std::string& name, std::vector<std::string> options,
                              const std::string& help, int width)
{
    // The range runs from 0 to the last option's index, so two options give 0..1.
    Definition& d = Int(code, name, 0, double(options.size()) - 1, help, width);
    d.options = std::move(options);
    return d;
}

std::string Numbered(const std::string& pattern, int n)
{
    // Only the first "%d" is replaced, so "Arm %d Type" with 3 gives "Arm 3 Type". A pattern
    // without "%d" comes back unchanged.
    const std::size_t at = pattern.find("%d");
    if (at == std::string::npos)
        return pattern;
    return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

} // namespace velquist::sim
