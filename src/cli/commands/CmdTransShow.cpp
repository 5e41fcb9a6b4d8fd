/*
 * Prints a translation as numbered lines: Run opens the file, decodes each literal from the
 * document's character set to UTF-8, and escapes it so that every literal stays on one output
 * line.
 */
#include "commands/CmdTransShow.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/TransSupport.h"
#include "text/CharacterSet.h"
#include "translations/CTranslation.h"
#include "translations/DefaultLiterals.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdTransShow::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("show", "Print a translation, one literal a line: number, tab, text");
    sub->add_option("file", m_file, "the translation file")->required()->check(CLI::ExistingFile);
    return sub;
}

int CmdTransShow::Run(CliSession& session)
{
    auto doc = TransSupport::Open(session, m_file);
    if (!doc)
        return ExitCode::Failed;
    // Every index from 0 to DefaultLiterals::kLiterals - 1 is printed, including empty texts, so
    // the number on each line is the literal's index.
    for (std::size_t i = 0; i < DefaultLiterals::kLiterals; ++i) {
        std::string line;
        for (char c : CharacterSet::DecodeToUtf8(doc->CharacterSet(), doc->Text(i))) {
            // Backslashes are doubled so that an escaped line feed stays distinct: a real line
            // feed prints as \n, while a backslash followed by n prints as \\n.
            if (c == '\n')
                line += "\\n";
            else if (c == '\\')
                line += "\\\\";
            else
                line += c;
        }
        std::cout << i << '\t' << line << '\n';
    }
    std::cout.flush();
    return ExitCode::Ok;
}

} // namespace velquist::cli
