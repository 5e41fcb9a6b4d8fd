#pragma once

#include <filesystem>
#include <memory>

namespace velquist {
class CEquationDoc;
class DataItemCatalogue;
} // namespace velquist

namespace velquist::cli {

class CliSession;

// What the "eq" commands share: the data-item catalogue of the definitions folder, which
// equations name their data items by, and opening an .EQX file on it.
class EqSupport {
public:
    // PARAM.DAT of the definitions folder; without it the catalogue stays empty (a note on
    // standard error says that data items of `what` cannot be checked or named). The report
    // commands load it the same way.
    static void LoadCatalogue(CliSession& session, DataItemCatalogue& catalogue, const char* what = "equations");
    // The equation set in `file` on the catalogue; null after a message.
    static std::unique_ptr<CEquationDoc> Open(CliSession& session, const std::filesystem::path& file,
                                              const DataItemCatalogue& catalogue);
};

} // namespace velquist::cli
