/*
 * Turns an .LGX translation into a gettext PO file: Run opens the file through TransSupport,
 * checks that the output may be written, builds the whole PO text in memory and writes it in one
 * atomic step, reporting any failure on the session and returning ExitCode::Failed.
 */
#include "commands/CmdTransExport.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/TransSupport.h"
#include "platform/FileIo.h"
#include "translations/CTranslation.h"
#include "translations/TranslationPo.h"

namespace velquist::cli {

CLI::App* CmdTransExport::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("export", "Write a translation as a gettext PO file (UTF-8) for translators");
    sub->add_option("file", m_file, "the translation file")->required()->check(CLI::ExistingFile);
    sub->add_option("out", m_out, "the PO file to write")->required();
    return sub;
}

int CmdTransExport::Run(CliSession& session)
{
    auto doc = TransSupport::Open(session, m_file);
    // Both checks come before the export, so no PO text is built for a file that did not open or
    // for a destination the session refuses.
    if (!doc || !session.CanSaveTo(m_out))
        return ExitCode::Failed;
    const std::string po = TranslationPo::Export(*doc);
    std::string error;
    // The PO string's bytes go out unchanged, seen as a span of uint8_t over the same buffer.
    if (!FileIo::WriteAtomically(m_out, std::span(reinterpret_cast<const std::uint8_t*>(po.data()), po.size()),
                                 &error)) {
        session.Error("cannot save " + m_out.string() + ": " + error);
        return ExitCode::Failed;
    }
    return ExitCode::Ok;
}

} // namespace velquist::cli
