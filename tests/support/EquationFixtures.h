#pragma once

#include "DefinitionFixtures.h"
#include "equations/CEquationDoc.h"
#include "model/DataItemCatalogue.h"

#include <string>
#include <vector>

namespace velquist::test {

// A data item of the catalogue: group, type, ordinal, highest element, name.
inline CParam EquationItem(int group, int type, int ordinal, int elements, std::string name)
{
    CParam p = Definition(1000 + group * 10 + ordinal, type);
    p.group = std::uint8_t(group);
    p.ordinal = std::uint8_t(ordinal);
    p.elements = std::uint8_t(elements);
    p.name = std::move(name);
    return p;
}

// A PARAM.DAT with every item an equation's registers name (user alarm and timers, the
// digital outputs up to 78, user registers, analog outputs) and two ordinary items: one per
// arm (Batch Data) and one with elements (Digital I/O Status). Runs in (group, type) order.
inline std::vector<std::uint8_t> EquationCatalogueFile()
{
    std::vector<CParam> items;
    items.push_back(EquationItem(17, 4, 0, 0, "Gross Volume")); // 0x04110000, per arm
    items.push_back(EquationItem(21, 1, 0, 8, "Input State")); // 0x01150001..08
    items.push_back(EquationItem(30, 6, 0, 0, "User Alarm")); // 0x061E0000
    for (int k = 0; k < 16; ++k) // 0x071E0000 + k * 0x100
        items.push_back(EquationItem(30, 7, k, 0, "Timer " + std::to_string(k + 1)));
    items.push_back(EquationItem(31, 9, 0, 0x2A + 78 + 1, "Digital Output")); // 0x091F0000
    items.push_back(EquationItem(32, 4, 0, 100, "User Float")); // 0x04200000
    items.push_back(EquationItem(32, 6, 0, 100, "User Boolean")); // 0x06200000
    items.push_back(EquationItem(35, 4, 0, 6, "Analog Output")); // 0x04230000
    return DefinitionFile(items);
}

inline DataItemCatalogue EquationCatalogue()
{
    DataItemCatalogue catalogue;
    catalogue.LoadFromBytes(EquationCatalogueFile());
    return catalogue;
}

} // namespace velquist::test
