#pragma once

#include "transfer/ParameterTransfer.h"

#include <optional>
#include <string>

namespace velquist {
class CDirectory;
class CTarn3Doc;
} // namespace velquist

namespace velquist::cli {

// Finds what a command line names in a configuration document: a directory by its display
// name ("System", "Arm 3", "Meter 2", "Recipe", "Bay A"; case does not matter), a section of
// it by name ("200-Flow Control", "Flow Control", "Recipe 07") or number (200; a recipe by
// 1..50), and the arm it is transferred for.
class SelectionLookup {
public:
    // `arm` is 1-based as people count arms; it applies to the meter and product directories
    // (default arm 1), while an arm directory is its own arm. Nothing, with `error` set,
    // when a name matches nothing.
    static std::optional<ParameterTransfer::Selection> Find(const CTarn3Doc& doc, const std::string& directory,
                                                            const std::string& section, std::optional<int> arm,
                                                            std::string& error);
    static CDirectory* FindDirectory(const CTarn3Doc& doc, const std::string& name);
    // The names a directory can be given by, for messages.
    static std::string DirectoryNames(const CTarn3Doc& doc);
};

} // namespace velquist::cli
