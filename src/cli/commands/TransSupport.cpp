/*
 * Opens and saves translation documents for the translation commands, reporting each failure on
 * the session before returning null or false.
 */
#include "commands/TransSupport.h"

#include "CliSession.h"
#include "document/DocumentKinds.h"
#include "translations/CTranslation.h"

namespace velquist::cli {

std::unique_ptr<CTranslation> TransSupport::Open(CliSession& session, const std::filesystem::path& file)
{
    auto opened = session.OpenDocument(file, DocumentKinds::kTranslation);
    if (!opened)
        return nullptr;
    // A file of another document kind can open without error, so this check turns it into a
    // refusal.
    if (!dynamic_cast<CTranslation*>(opened.get())) {
        session.Error(file.string() + " is not a translation (.LGX)");
        return nullptr;
    }
    return std::unique_ptr<CTranslation>(static_cast<CTranslation*>(opened.release()));
}

bool TransSupport::Save(CliSession& session, CTranslation& doc, const std::filesystem::path& file)
{
    // The session checks the destination before anything is written, so a refused path is left
    // alone.
    if (!session.CanSaveTo(file))
        return false;
    std::string error;
    if (!doc.SaveFile(file, error)) {
        session.Error("cannot save " + file.string() + ": " + error);
        return false;
    }
    return true;
}

} // namespace velquist::cli
