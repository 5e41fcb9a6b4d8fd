#pragma once

#include "Definition.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::sim {

// A directory as a command names it: "M3" is the meter directory, instance 2.
struct DirectoryRef {
    int type = 0;
    int instance = 0; // 0-based
};

// The controller's directories and the definitions of their program codes. Copies of a
// directory (meters 1..6, products 1..6, recipes 01..50, bays A and B) share one set.
class Directories {
public:
    enum Type { Config = 0, System, Arm, Meter, Product, Recipe, BayA, BayB };
    static constexpr int kTypes = 8;

    static const Directories& Instance();

    const std::vector<Definition>& Codes(int type) const { return m_codes.at(std::size_t(type)); }
    const Definition* Find(int type, int code) const;

    // "CF", "SY", "AR", "M1".."M6", "P1".."P6", "01".."50", "BA", "BB".
    static std::optional<DirectoryRef> Parse(std::string_view deviceCode);
    static std::string DeviceCode(int type, int instance);
    static int Instances(int type);
    // Arm, meter and product values differ from arm to arm.
    static bool PerArm(int type) { return type == Arm || type == Meter || type == Product; }
    static const char* Name(int type);

private:
    Directories();

    std::array<std::vector<Definition>, kTypes> m_codes;
    std::array<std::map<int, std::size_t>, kTypes> m_byCode;
};

} // namespace velquist::sim
