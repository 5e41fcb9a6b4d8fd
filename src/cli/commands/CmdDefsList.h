#pragma once

#include "CliCommand.h"

#include <string>

namespace velquist {
class CParam;
}

namespace velquist::cli {

// defs list [DIR]: prints the program-code definitions as a document loads them from the
// .SD3 files (all directories, or one), or with --catalogue the data items of PARAM.DAT.
class CmdDefsList : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

    // "L" option list, "O" read only, "S" sequential, "R" ratio, "U" unloading, "H" hybrid
    // blending; "-" for none.
    static std::string FlagLetters(const CParam& p);

private:
    int listDirectory(CliSession& session, int type);
    int listCatalogue(CliSession& session);

    std::string m_directory;
    bool m_catalogue = false;
};

} // namespace velquist::cli
