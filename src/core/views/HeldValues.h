#pragma once

#include <string>
#include <tuple>
#include <vector>

namespace velquist {

class CTarn3Doc;

// One value a configuration holds: where it sits (directory, arm, instance, section, code)
// and what it is, in the order a listing shows the document (directory by directory in the
// chain, arm by arm for meters and products, section by section).
struct HeldValue {
    int directoryType = 0;
    int chainPosition = 0; // the directory type's place in the document's chain
    int arm = -1; // 0-based for arm, meter and product directories; -1 otherwise
    int instance = 0; // the meter, product or recipe (0-based); 0 otherwise
    int sectionIndex = 0;
    int valueIndex = 0;
    int code = 0;
    std::string place; // "System", "Arm 2", "Arm 2 Meter 1", "Recipe 07"
    std::string section; // "300-Volume Accuracy"; empty for a recipe (its place names it)
    std::string name; // the definition's name, "305 K-Factor"
    std::string value; // as the listing shows it: option text, or the formatted number
    int level = -1; // 0..4 for levels 1..5, -1 when none is set

    // Sort key of the location (the code included).
    auto Key() const { return std::tuple(chainPosition, arm, instance, sectionIndex, code); }
    // "Arm 2 Meter 1 300-Volume Accuracy", "Recipe 07".
    std::string Group() const { return section.empty() ? place : place + " " + section; }
};

class HeldValues {
public:
    // Every code of the document that holds a value, in listing order; codes without a value
    // (not programmed, not read) are left out.
    static std::vector<HeldValue> Of(const CTarn3Doc& doc);
};

} // namespace velquist
