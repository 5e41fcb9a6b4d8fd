#pragma once

#include "Definition.h"

#include <map>
#include <utility>
#include <vector>

namespace velquist::sim {

// The controller's run-time data items in 39 groups, as the program asks for them with
// "SV " 04 14: per group, by hundreds and item number (code = hundreds x 100 + item). Within
// a group the items of one type follow each other and the types rise, so that each item's
// ordinal is its place in its (group, type) run; within a hundred the item numbers run
// from 0 without gaps, since the first missing number ends the program's walk of it.
class ItemCatalogue {
public:
    static constexpr int kGroups = 39;

    static const ItemCatalogue& Instance();

    // In the order the program reads them: group by group, code by code.
    const std::vector<Definition>& Items() const { return m_items; }
    const Definition* Find(int group, int code) const;
    static const char* GroupName(int group);

private:
    ItemCatalogue();

    std::vector<Definition> m_items;
    std::map<std::pair<int, int>, std::size_t> m_byCode;
};

} // namespace velquist::sim
