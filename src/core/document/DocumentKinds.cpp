/*
 * Keeps one table of five document kinds, each with its extension, dialog texts, title base and a
 * factory. The window and command line look a kind up by a file's extension, compared without
 * regard to case, or by its exact name. They then call its create function, which builds the
 * document from the shared environment and gives it its new-document defaults through
 * OnNewDocument.
 */
#include "document/DocumentKinds.h"

#include "database/CDatabase.h"
#include "document/CTarn3Doc.h"
#include "equations/CEquationDoc.h"
#include "model/DefinitionSource.h"
#include "reports/CReport.h"
#include "translations/CTranslation.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace velquist {

namespace {

std::unique_ptr<CDocument> newConfiguration(const DocumentEnvironment& environment)
{
    // Only configurations use the definitions: the directory chain is built from them.
    auto doc = std::make_unique<CTarn3Doc>(environment.definitions, environment.ui);
    doc->OnNewDocument();
    return doc;
}

// The data-item catalogue is the program's: whoever opens the set hands it over afterwards.
std::unique_ptr<CDocument> newEquationSet(const DocumentEnvironment& environment)
{
    auto doc = std::make_unique<CEquationDoc>(nullptr, &environment.ui);
    doc->OnNewDocument();
    return doc;
}

// The data-item catalogue is the program's, as for equation sets.
std::unique_ptr<CDocument> newReport(const DocumentEnvironment&)
{
    auto doc = std::make_unique<CReport>();
    doc->OnNewDocument();
    return doc;
}

std::unique_ptr<CDocument> newDatabase(const DocumentEnvironment& environment)
{
    auto doc = std::make_unique<CDatabase>(&environment.ui);
    doc->OnNewDocument();
    return doc;
}

// The translation shows its upgrade messages through the program's Ui.
std::unique_ptr<CDocument> newTranslation(const DocumentEnvironment& environment)
{
    auto doc = std::make_unique<CTranslation>(&environment.ui);
    doc->OnNewDocument();
    return doc;
}

// ranges::equal also compares lengths, so ".T3" never matches ".T3X". The casts to unsigned char
// keep tolower defined for bytes above 127.
bool equalNoCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// One row per kind; a new kind adds its row here and its template in the window.
const std::array<DocumentKind, 5> kKinds = {{
    {DocumentKinds::kConfiguration, ".T3X", "Tarnvale REZA Data File", "Tarnvale REZA Program Data File", "NEW_",
     &newConfiguration},
    {DocumentKinds::kEquationSet, ".EQX", "Velquist REZA Equation File", "TarnvaleREZA Equation File", "Prog",
     &newEquationSet},
    {DocumentKinds::kReport, ".RPX", "Velquist REZA Report Definition File", "TarnvaleREZA Report Definition File",
     "Report", &newReport},
    {DocumentKinds::kDatabase, ".3DB", "Velquist REZA Database File", "TarnvaleREZA Database File", "DDB_",
     &newDatabase},
    {DocumentKinds::kTranslation, ".LGX", "Velquist REZA Translation File", "TarnvaleREZA Translation File", "Lang",
     &newTranslation},
}};

} // namespace

std::string DocumentKind::Filter() const { return std::string(fileTypeText) + " (*" + std::string(extension) + ")"; }

bool DocumentKind::Matches(const std::filesystem::path& file) const
{
    // extension() keeps the dot, as the table does. A name without an extension gives an empty
    // string, which matches no kind.
    return equalNoCase(file.extension().string(), extension);
}

std::filesystem::path DocumentKind::WithExtension(const std::filesystem::path& file) const
{
    if (Matches(file))
        return file;
    // The extension is appended, not swapped: "report.txt" becomes "report.txt.RPX".
    std::filesystem::path named = file;
    named += std::string(extension);
    return named;
}

std::span<const DocumentKind> DocumentKinds::All() { return kKinds; }

// Table order decides the result, and the five extensions differ, so at most one kind matches.
const DocumentKind* DocumentKinds::ForPath(const std::filesystem::path& file)
{
    for (const DocumentKind& kind : kKinds)
        if (kind.Matches(file))
            return &kind;
    return nullptr;
}

// Unlike ForPath, names compare with case.
const DocumentKind* DocumentKinds::Named(std::string_view name)
{
    for (const DocumentKind& kind : kKinds)
        if (kind.name == name)
            return &kind;
    return nullptr;
}

} // namespace velquist
