#pragma once

#include "CliCommand.h"

#include <string>

namespace velquist::cli {

// eq check "EXPR" [--dest NAME] [--index N]: normalizes and parses one expression as the
// line dialog does and prints the normalized text, the parse result and the display text (or
// the error). Exit status 2 when the line does not validate.
class CmdEqCheck : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::string m_expression;
    std::string m_destination = "TEMPBOOL";
    int m_index = 1;
};

} // namespace velquist::cli
