#pragma once

#include "Definition.h"
#include "Directories.h"

#include <map>
#include <string>
#include <vector>

namespace velquist::sim {

// The values a fresh controller holds: a small, plausible terminal with two configured arms,
// arm 1 a two-product ratio blender (regular and premium, blended to midgrade), arm 2 a
// straight diesel arm, four piston injectors, both arms in bay A. Codes the site does not
// use hold their neutral value: 0, or the minimum when 0 is out of range.
class SiteDefaults {
public:
    // The raw value of every code of directory `dir` for `arm` (0-based; it counts for per-arm
    // directories only), by code; `addresses` are the controller's arm addresses.
    static std::map<int, std::string> Values(const DirectoryRef& dir, int arm, const std::vector<int>& addresses);
    // The security level 1..5 of a code.
    static int Level(int type, int code);
};

} // namespace velquist::sim
