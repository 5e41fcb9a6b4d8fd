#pragma once

#include "views/HeldValues.h"

#include <string>
#include <vector>

namespace velquist {

class CTarn3Doc;

// Two configurations compared code by code: every code that either of them holds, with both
// values and both security levels, in listing order. A code neither holds is left out; a code
// only one holds (an arm with fewer meters, a recipe not programmed, definitions without the
// code) is listed as only in that one.
//
// A code has one security level for all its arms and instances, so a changed level is named
// once, on the first row of the code that both hold, not on every instance.
class ConfigComparison {
public:
    enum class Presence { Both, OnlyFirst, OnlySecond };

    struct Row {
        HeldValue where; // the location (from the first document when both hold the code)
        std::string first, second;
        int firstLevel = -1, secondLevel = -1;
        Presence presence = Presence::Both;
        bool valueDiffers = false;
        bool levelDiffers = false;
        bool Differs() const { return presence != Presence::Both || valueDiffers || levelDiffers; }
    };

    struct Summary {
        int compared = 0;
        int equal = 0;
        int different = 0; // held by both, value or level changed
        int onlyFirst = 0;
        int onlySecond = 0;
    };

    static ConfigComparison Compare(const CTarn3Doc& first, const CTarn3Doc& second);

    const std::vector<Row>& Rows() const { return m_rows; }
    const Summary& Totals() const { return m_summary; }
    bool Equal() const { return m_summary.compared == m_summary.equal; }

    // "Arm 2 Meter 1 300-Volume Accuracy 305 K-Factor: 1000.0 -> 1002.5"; a level as
    // "level 2 -> 3", a code held by one side only with "(missing)" on the other; an equal
    // code shows its value alone.
    static std::string Line(const Row& row);
    // What changed, "1000.0 -> 1002.5, level 2 -> 3" (the text after the colon of Line).
    static std::string Change(const Row& row);
    // The lines of the differences (with `all`, of every code), a blank line between groups
    // (directory and section).
    std::string ToText(bool all) const;
    // "120 codes compared: 117 equal, 2 different, 1 only in A.T3X, 0 only in B.T3X"
    std::string SummaryText(const std::string& firstName, const std::string& secondName) const;
    // Empties every value and level of a document, so that a read from the controller into it
    // shows only what the controller holds (a code it did not give stays "not held").
    static void ClearValues(CTarn3Doc& doc);
    // "2", "N/A" for no level.
    static std::string LevelText(int level);

private:
    std::vector<Row> m_rows;
    Summary m_summary;
};

} // namespace velquist
