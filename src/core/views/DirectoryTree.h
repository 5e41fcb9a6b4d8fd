#pragma once

#include <string>
#include <vector>

namespace velquist {

class CDirectory;
class CSubdirectory;
class CTarn3Doc;

// The directory tree of a configuration as the controller is laid out: Config, System, the
// arms with their meters and each meter with its products, the bays in use, the recipes;
// every directory with its sections. The window builds its tree items from these nodes.
class DirectoryTree {
public:
    struct Node {
        std::string label;
        CDirectory* directory = nullptr;
        CSubdirectory* section = nullptr; // null for a directory item
        int arm = 0; // the top-level arm item above it (0 when none)
        int image = 0; // directory type 0..7, +8 for a section
        std::vector<Node> children;
    };

    // The arm layout a tree was built from; a rebuild with the same layout changes nothing.
    struct Layout {
        int configuredArms = -1;
        int baysInUse = -1;
        std::vector<int> meters, products;
        bool operator==(const Layout&) const = default;
    };

    static Layout LayoutOf(const CTarn3Doc& doc);
    static std::vector<Node> Build(const CTarn3Doc& doc);
};

} // namespace velquist
