#pragma once

#include <string>
#include <string_view>

namespace velquist {

class CEquation;
class CEquationDoc;

// Turns the text a person types for an equation line into the line's operands and
// operators, and checks it as the controller's line format needs.
class EquationParser {
public:
    // Upper case, one blank around operators where the typed text glued them to a number or
    // a named constant, no trailing blanks. Not for comment lines.
    static void NormalizeExpression(std::string& text);
    // Fills the line's values, kinds and operators from the text; returns the parse result
    // code (0 = "PARSE OK"). On a failure the line keeps what was filled so far. `set` is the
    // equation set the line belongs to: its temporaries and its data-item catalogue.
    static int ParseExpression(CEquation& line, std::string_view text, const CEquationDoc& set);
    // Parses (a comment line takes the text as its comment), applies the operator limit of
    // assigned lines and builds the display text. True with `text` the display text, which
    // the line also takes; false with `text` the error ("Error 5 - SYNTAX ERROR").
    static bool ValidateLine(CEquation& line, std::string_view expression, const CEquationDoc& set, std::string& text);
};

} // namespace velquist
