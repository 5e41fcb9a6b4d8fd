/*
 * Creates an empty translation: Register adds the output path and the optional name and
 * character-set options, and Run applies them to a fresh CTranslation before saving it through
 * TransSupport.
 */
#include "commands/CmdTransNew.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/TransSupport.h"
#include "text/CharacterSet.h"
#include "translations/CTranslation.h"

namespace velquist::cli {

CLI::App* CmdTransNew::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("new", "Make a new .LGX translation, every text empty");
    sub->add_option("out", m_out, "the translation file to write")->required();
    sub->add_option("--name", m_name, "the translation's name (at most 32 characters are kept, 29 sent)");
    sub->add_option("--character-set", m_characterSet,
                    "0 Default (1252), 1 Cyrillic (866), 2 Cyrillic (1251), 3 East European (1250), 4 Greek (1253)")
        ->check(CLI::Range(0, CharacterSet::kCount - 1));
    return sub;
}

int CmdTransNew::Run(CliSession& session)
{
    CTranslation doc(&session.Ui());
    doc.OnNewDocument();
    // Without --name the member's default name is used, and Run does no shortening of its own.
    doc.SetName(m_name);
    doc.SetCharacterSet(m_characterSet);
    return TransSupport::Save(session, doc, m_out) ? ExitCode::Ok : ExitCode::Failed;
}

} // namespace velquist::cli
