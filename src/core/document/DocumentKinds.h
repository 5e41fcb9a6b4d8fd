#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velquist {

class CDocument;
class DefinitionSource;
class Ui;

// What a new document of any kind may need from the program around it.
struct DocumentEnvironment {
    const DefinitionSource& definitions;
    Ui& ui;
};

// One kind of document file: its extension, the name of its file type, the text of the New
// command, the base of a new document's title and how a fresh document is made. The window
// and the command line open, create and save every kind through this one table.
struct DocumentKind {
    std::string_view name; // "Configuration"
    std::string_view extension; // ".T3X", with the dot, in the case new files get
    std::string_view fileTypeText; // "Tarnvale REZA Data File"
    std::string_view newFileText; // "Tarnvale REZA Program Data File"
    std::string_view titleBase; // "NEW_": new documents are titled NEW_1, NEW_2, ...
    // A new document with the kind's defaults (what a load then overwrites).
    std::unique_ptr<CDocument> (*create)(const DocumentEnvironment& environment);

    // "Tarnvale REZA Data File (*.T3X)"
    std::string Filter() const;
    // Whether a file name carries the kind's extension (in any case).
    bool Matches(const std::filesystem::path& file) const;
    // The file name with the kind's extension: kept when it has it, added when not.
    std::filesystem::path WithExtension(const std::filesystem::path& file) const;
};

class DocumentKinds {
public:
    static constexpr std::string_view kConfiguration = "Configuration";
    static constexpr std::string_view kEquationSet = "Equation Set";
    static constexpr std::string_view kReport = "Report";
    static constexpr std::string_view kDatabase = "Driver Database";
    static constexpr std::string_view kTranslation = "Translation";

    static std::span<const DocumentKind> All();
    // The kind a file's extension names, or null.
    static const DocumentKind* ForPath(const std::filesystem::path& file);
    static const DocumentKind* Named(std::string_view name);
};

} // namespace velquist
