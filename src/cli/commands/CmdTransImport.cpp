/*
 * Builds an .LGX translation from a PO file: Run reads the file with a size limit, starts a fresh
 * translation, lets TranslationPo::Import fill it, and saves through TransSupport only when the
 * import succeeded, so a PO file that is refused writes no output.
 */
#include "commands/CmdTransImport.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/TransSupport.h"
#include "platform/FileIo.h"
#include "translations/CTranslation.h"
#include "translations/TranslationPo.h"

namespace velquist::cli {

namespace {
// A PO file of every literal is a few hundred kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxPoSize = 16u << 20;
} // namespace

CLI::App* CmdTransImport::Register(CLI::App& parent)
{
    auto* sub =
        parent.add_subcommand("import", "Make an .LGX translation from a gettext PO file (as export writes it)");
    sub->add_option("po", m_po, "the PO file (UTF-8)")->required()->check(CLI::ExistingFile);
    sub->add_option("out", m_out, "the translation file to write")->required();
    return sub;
}

int CmdTransImport::Run(CliSession& session)
{
    std::string error;
    // kMaxPoSize, 16 << 20 = 16 777 216 bytes, is passed as the read limit, and on any failure the
    // reader's message in `error` is shown with the path.
    const auto data = FileIo::ReadDocument(m_po, kMaxPoSize, error);
    if (!data) {
        session.Error("cannot read " + m_po.string() + ": " + error);
        return ExitCode::Failed;
    }
    CTranslation doc(&session.Ui());
    // The document is set up as a new one before the import writes into it.
    doc.OnNewDocument();
    if (!TranslationPo::Import(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), doc,
                               error)) {
        session.Error(m_po.string() + ", " + error);
        return ExitCode::Failed;
    }
    return TransSupport::Save(session, doc, m_out) ? ExitCode::Ok : ExitCode::Failed;
}

} // namespace velquist::cli
