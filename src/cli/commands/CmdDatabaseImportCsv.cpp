#include "commands/CmdDatabaseImportCsv.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "database/CDatabase.h"
#include "database/DatabaseCsvImport.h"
#include "platform/FileIo.h"

namespace velquist::cli {

namespace {
// The controller holds at most 65000 bytes of cards; a CSV file far larger is not a card list.
constexpr std::uintmax_t kMaxCsvSize = 16u << 20;
} // namespace

CLI::App* CmdDatabaseImportCsv::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand(
        "import-csv", "Make a .3DB driver database from a CSV file (header row: ID Number, Field #1..#3, PIN)");
    sub->add_option("csv", m_csv, "the CSV file, UTF-8, one card a row below the header")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("out", m_out, "the driver database file to write")->required();
    return sub;
}

int CmdDatabaseImportCsv::Run(CliSession& session)
{
    std::error_code ec;
    if (std::filesystem::file_size(m_csv, ec) > kMaxCsvSize || ec) {
        session.Error("cannot read " + m_csv.string() + ": not a list of cards");
        return ExitCode::Failed;
    }
    const auto data = FileIo::ReadAll(m_csv);
    if (!data) {
        session.Error("cannot read " + m_csv.string());
        return ExitCode::Failed;
    }
    CDatabase db(&session.Ui());
    db.OnNewDocument();
    const DatabaseCsvImport::Result result =
        DatabaseCsvImport::Import(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), db);
    if (!result.ok()) {
        session.Error(m_csv.string() + ", " + result.error + ": nothing imported");
        return ExitCode::Failed;
    }
    if (!session.CanSaveTo(m_out))
        return ExitCode::Failed;
    std::string error;
    if (!db.SaveFile(m_out, error)) {
        session.Error("cannot save " + m_out.string() + ": " + error);
        return ExitCode::Failed;
    }
    for (const std::string& refusal : result.refused)
        session.Line().Print(m_csv.string() + ", " + refusal);
    session.Line().Print(std::to_string(result.imported) + " cards imported, " + std::to_string(result.refused.size()) +
                         " rows refused");
    // The file holds the cards that were taken; a refused row still fails the run.
    return result.refused.empty() ? int(ExitCode::Ok) : int(ExitCode::Failed);
}

} // namespace velquist::cli
