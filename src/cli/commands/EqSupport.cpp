/*
 * Helpers for the equation commands: LoadCatalogue fills a data-item catalogue from the
 * definitions folder and only warns when it cannot, and Open loads an equation-set document and
 * points it at that catalogue.
 */
#include "commands/EqSupport.h"

#include "CliSession.h"
#include "document/DocumentKinds.h"
#include "equations/CEquationDoc.h"
#include "model/DataItemCatalogue.h"

namespace velquist::cli {

void EqSupport::LoadCatalogue(CliSession& session, DataItemCatalogue& catalogue, const char* what)
{
    const auto file = session.DefinitionsDir() / DataItemCatalogue::kFileName;
    // A missing or unreadable catalogue produces a note rather than a failure, and the caller
    // continues with the catalogue as it is.
    if (!catalogue.LoadFromFile(file))
        session.Error("note: no data items in " + file.string() + ": data items of " + what +
                      " cannot be checked or named (\"velquist-cli defs build\" fetches them)");
}

std::unique_ptr<CEquationDoc> EqSupport::Open(CliSession& session, const std::filesystem::path& file,
                                              const DataItemCatalogue& catalogue)
{
    auto opened = session.OpenDocument(file, DocumentKinds::kEquationSet);
    if (!opened)
        return nullptr;
    // OpenDocument returns a generic document, and the dynamic_cast turns one of another kind into
    // an error.
    auto* set = dynamic_cast<CEquationDoc*>(opened.get());
    if (!set) {
        session.Error(file.string() + " is not an equation set (" +
                      std::string(DocumentKinds::Named(DocumentKinds::kEquationSet)->extension) + ")");
        return nullptr;
    }
    // Ownership moves from the generic pointer to a typed one; the release comes first so that the
    // object has a single owner.
    opened.release();
    std::unique_ptr<CEquationDoc> doc(set);
    doc->SetCatalogue(&catalogue);
    return doc;
}

} // namespace velquist::cli
