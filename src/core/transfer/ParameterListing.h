#pragma once

#include <string>
#include <vector>

namespace velquist {

class CDirectory;
class CSubdirectory;
class CTarn3Doc;
class ProfileFile;

// The printed listing of a configuration's values, laid out in lines and pages so that any
// output can render it: the window's printer, a PDF, or plain text. Rows count in text
// lines; a page's first three rows are left for its heading.
class ParameterListing {
public:
    struct Options {
        bool showLevels = false; // "ParamPrint"/"ShowSecLvl"
        int suppressBelowLevel = 0; // "ParamPrint"/"SuppressBelowLvl": 0 prints all
        bool suppressUnusedRecipes = false; // "ParamPrint"/"SuppressUnused"
    };
    struct Line {
        int row;
        std::string text;
    };
    using Page = std::vector<Line>;

    static Options OptionsFromSettings(const ProfileFile& settings);

    // Every directory as a whole-document read walks them (recipes last).
    static std::vector<Page> PrintAll(const CTarn3Doc& doc, const Options& options);
    // One directory for one arm (0-based; ignored by directories that are not per arm).
    static std::vector<Page> PrintDirectory(const CTarn3Doc& doc, const CDirectory& dir, int arm,
                                            const Options& options);
    // One section of a directory for one arm, with its section heading.
    static std::vector<Page> PrintSection(const CTarn3Doc& doc, const CDirectory& dir, const CSubdirectory& section,
                                          int arm, const Options& options);

    // Plain text: each page starts with `heading` and a blank line, pages are separated by a
    // form feed.
    static std::string ToText(const std::vector<Page>& pages, const std::string& heading);
};

} // namespace velquist
