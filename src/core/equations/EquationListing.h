#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velquist {

class CEquation;
class CEquationDoc;

// An equation set as text, one line per equation in the form of the editor's list
// ("DIGOUT5 = TEMPBOOL1 AND Digital I/O Status(3) Input State"), and back: what the command
// line shows, and what it imports after a person has edited it.
class EquationListing {
public:
    // The display text of a line that validates in its set, "?" for one that does not; a
    // comment line's text.
    static std::string ShowLine(const CEquation& line, const CEquationDoc& set);
    // "001  text" per line.
    static std::vector<std::string> Show(const CEquationDoc& set);

    // A destination by its name: "DIGOUT5", "TIMER3", "USERBOOL", "Set User Alarm",
    // "<NOT USED>", "<COMMENT>" (any case); `index` is used when the name carries no number.
    // False with the error text ("Error 3 - INVALID REGISTER ID") when there is no such one.
    static bool Destination(std::string_view name, int index, CEquation& line, std::string& error);

    // Replaces the set's lines by those of a listing (one per line, an optional leading line
    // number, blank lines skipped; data-item descriptions are taken back to their keys).
    // False with "line N: <error>" and the set unchanged when a line does not validate.
    static bool Import(std::string_view listing, CEquationDoc& set, std::string& error);
};

} // namespace velquist
