#pragma once

#include "Definition.h"

#include <vector>

namespace velquist::sim {

// The smaller directories: arm, meter and product (one set of values per arm), the recipes
// and the two bays.
class DirectoryCodes {
public:
    static std::vector<Definition> Arm();
    static std::vector<Definition> Meter();
    static std::vector<Definition> Product();
    static std::vector<Definition> Recipe();
    static std::vector<Definition> Bay();

    static constexpr int kRecipeAdditives = 24;
    // Recipe code of additive k's product pattern (k 0-based): 019, 022, ... 088.
    static int RecipeAdditiveCode(int k) { return 19 + 3 * k; }
};

} // namespace velquist::sim
