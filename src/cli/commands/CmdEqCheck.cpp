/*
 * Runs one expression through the parser in the line dialog's steps. It chooses the destination,
 * normalizes the text, parses it against a fresh equation set, then validates the whole line for
 * its display text. Each step's result is printed as it comes, so a failed parse still shows the
 * normalized text.
 */
#include "commands/CmdEqCheck.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "commands/EqSupport.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationListing.h"
#include "equations/EquationParser.h"
#include "equations/EquationTables.h"
#include "model/DataItemCatalogue.h"

#include <iostream>

namespace velquist::cli {

CLI::App* CmdEqCheck::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("check", "Parse one equation expression as the line dialog does");
    sub->add_option("expression", m_expression, "the expression, e.g. \"TEMPBOOL1 AND NOT USERBOOL2\"")->required();
    sub->add_option("--dest", m_destination,
                    "the destination: TEMPBOOL, USERBOOL, TEMPFLOAT, USERFLOAT, DIGOUT, TIMER, ANA_OUT (each with or "
                    "without its number), \"Set User Alarm\", \"<NOT USED>\" or \"<COMMENT>\" (default TEMPBOOL)");
    sub->add_option("--index", m_index, "the destination's register number when NAME has none (default 1)");
    return sub;
}

int CmdEqCheck::Run(CliSession& session)
{
    DataItemCatalogue catalogue;
    EqSupport::LoadCatalogue(session, catalogue);
    // A set of its own: temporaries of other lines are not there to be used.
    CEquationDoc set(&catalogue, &session.Ui());
    CEquation line;
    std::string error;
    // An unknown destination name is a usage error. On success, Destination fills `line` with that
    // destination.
    if (!EquationListing::Destination(m_destination, m_index, line, error)) {
        session.Error("--dest " + m_destination + ": " + error);
        return ExitCode::Usage;
    }
    std::string expression = m_expression;
    // Comment text is kept as typed; only expressions are normalized.
    if (!line.IsComment())
        EquationParser::NormalizeExpression(expression);
    std::cout << "normalized: " << expression << "\n";
    // A comment takes any text.
    CEquation parsed = line;
    const int result =
        line.IsComment() ? EquationTables::kParseOk : EquationParser::ParseExpression(parsed, expression, set);
    std::cout << "result: " << EquationTables::ParseResultText(result) << "\n";
    std::string text;
    // ValidateLine alone decides the exit status; the parse result above is printed for
    // information only.
    const bool ok = EquationParser::ValidateLine(line, expression, set, text);
    std::cout << "display: " << text << "\n";
    std::cout.flush();
    return ok ? ExitCode::Ok : ExitCode::Failed;
}

} // namespace velquist::cli
