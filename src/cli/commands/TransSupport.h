#pragma once

#include <filesystem>
#include <memory>

namespace velquist {
class CTranslation;
} // namespace velquist

namespace velquist::cli {

class CliSession;

// What the "translation" commands share: opening an .LGX file (a file of an earlier revision
// is upgraded as it loads, after the message) and saving one.
class TransSupport {
public:
    // The translation in `file`; null after a message, also when it is a document of another kind.
    static std::unique_ptr<CTranslation> Open(CliSession& session, const std::filesystem::path& file);
    // Saves atomically; false after a message.
    static bool Save(CliSession& session, CTranslation& doc, const std::filesystem::path& file);
};

} // namespace velquist::cli
