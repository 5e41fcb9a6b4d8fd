/*
 * Builds an equation set file from a text listing. The file's size is checked and its bytes read.
 * The lines are imported into a new document using the definitions folder's catalogue, then the
 * name and disable-all flag are set and the document saved. Any failure exits Failed, and nothing
 * is saved unless the import succeeded.
 */
#include "commands/CmdEqImport.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/EqSupport.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationListing.h"
#include "model/DataItemCatalogue.h"
#include "platform/FileIo.h"

namespace velquist::cli {

namespace {
// A listing of the editor's 200 lines is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxListingSize = 1u << 20;
} // namespace

CLI::App* CmdEqImport::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("import", "Make an .EQX file from a text file of equations (as eq show prints)");
    sub->add_option("text", m_text, "the text file, one equation per line")->required()->check(CLI::ExistingFile);
    sub->add_option("out", m_out, "the equation set file to write")->required();
    sub->add_option("--name", m_name, "the set's name (at most 32 characters are kept)");
    sub->add_flag("--disable-all", m_disableAll, "lines start disabled after a download");
    return sub;
}

int CmdEqImport::Run(CliSession& session)
{
    std::error_code ec;
    // With an error code, file_size returns static_cast<uintmax_t>(-1), which also exceeds the
    // limit. A missing file and an oversized one get the same message.
    if (std::filesystem::file_size(m_text, ec) > kMaxListingSize || ec) {
        session.Error("cannot read " + m_text.string() + ": not a listing of equations");
        return ExitCode::Failed;
    }
    const auto data = FileIo::ReadAll(m_text);
    if (!data) {
        session.Error("cannot read " + m_text.string());
        return ExitCode::Failed;
    }
    DataItemCatalogue catalogue;
    EqSupport::LoadCatalogue(session, catalogue);
    CEquationDoc doc(&catalogue, &session.Ui());
    doc.OnNewDocument();
    std::string error;
    // The bytes are viewed as text without copying, and Import fills `error` with its reason on
    // failure.
    if (!EquationListing::Import(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), doc,
                                 error)) {
        session.Error(m_text.string() + ", " + error);
        return ExitCode::Failed;
    }
    doc.SetName(m_name);
    doc.SetDisableAll(m_disableAll);
    // The output path is checked only after the import succeeded, so a bad listing is reported
    // first.
    if (!session.CanSaveTo(m_out))
        return ExitCode::Failed;
    if (!doc.SaveFile(m_out, error)) {
        session.Error("cannot save " + m_out.string() + ": " + error);
        return ExitCode::Failed;
    }
    return ExitCode::Ok;
}

} // namespace velquist::cli
