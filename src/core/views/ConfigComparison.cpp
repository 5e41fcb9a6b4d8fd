/*
 * Merges the sorted held-value lists of two documents into rows, each held by both or by one side,
 * marking value and level changes and tallying them in the summary as it goes. Change, Line and
 * ToText turn rows into text, each building on the one before, and SummaryText prints the tallies.
 * ClearValues empties a document so that HeldValues, which skips empty values, lists only what is
 * later filled in.
 */
#include "views/ConfigComparison.h"

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "text/Format.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace velquist {

namespace {

constexpr const char* kMissing = "(missing)";

} // namespace

ConfigComparison ConfigComparison::Compare(const CTarn3Doc& first, const CTarn3Doc& second)
{
    ConfigComparison result;
    // The walk below needs both lists in the same Key() order, which HeldValues::Of gives by
    // stable-sorting.
    const std::vector<HeldValue> a = HeldValues::Of(first), b = HeldValues::Of(second);
    // Both lists are sorted by location: walk them side by side.
    std::set<std::pair<int, int>> levelSeen; // (directory type, code) whose level was compared
    auto i = a.begin(), j = b.begin();
    while (i != a.end() || j != b.end()) {
        Row row;
        if (j == b.end() || (i != a.end() && i->Key() < j->Key())) {
            row.where = *i;
            row.first = i->value;
            row.firstLevel = i->level;
            row.presence = Presence::OnlyFirst;
            ++i;
        } else if (i == a.end() || j->Key() < i->Key()) {
            row.where = *j;
            row.second = j->value;
            row.secondLevel = j->level;
            row.presence = Presence::OnlySecond;
            ++j;
        } else {
            row.where = *i;
            row.first = i->value;
            row.second = j->value;
            row.firstLevel = i->level;
            row.secondLevel = j->level;
            row.valueDiffers = row.first != row.second;
            // Only the first Both row of a (directory type, code) compares levels: if three arms
            // hold code 305, the later two rows compare values alone.
            if (levelSeen.insert({i->directoryType, i->code}).second)
                row.levelDiffers = row.firstLevel != row.secondLevel;
            ++i;
            ++j;
        }
        Summary& s = result.m_summary;
        ++s.compared;
        switch (row.presence) {
        case Presence::OnlyFirst: ++s.onlyFirst; break;
        case Presence::OnlySecond: ++s.onlySecond; break;
        case Presence::Both: ++(row.Differs() ? s.different : s.equal); break;
        }
        result.m_rows.push_back(std::move(row));
    }
    return result;
}

void ConfigComparison::ClearValues(CTarn3Doc& doc)
{
    for (const auto& dir : doc.Directories()) {
        if (dir->IsCopy())
            continue; // copies share the first directory's records
        for (CParam* p : dir->Records()) {
            // Empty values drop out of HeldValues::Of, so a later read into the document decides
            // what counts as held; level -1 shows as "N/A".
            std::fill(p->values.begin(), p->values.end(), std::string());
            p->securityLevel = -1;
        }
    }
}

std::string ConfigComparison::LevelText(int level)
{
    // Stored 0-based, shown 1-based: 1 gives "2"; any negative level gives "N/A".
    return level < 0 ? std::string("N/A") : std::to_string(level + 1);
}

std::string ConfigComparison::Change(const Row& row)
{
    switch (row.presence) {
    case Presence::OnlyFirst: return row.first + " -> " + kMissing;
    case Presence::OnlySecond: return std::string(kMissing) + " -> " + row.second;
    case Presence::Both: break;
    }
    std::string text;
    // Only a level change leaves text empty here, so the level part then has no leading comma;
    // with both changed and levels 1 and 2 the text is "1000.0 -> 1002.5, level 2 -> 3".
    if (row.valueDiffers || !row.levelDiffers)
        text = row.valueDiffers ? row.first + " -> " + row.second : row.first;
    if (row.levelDiffers)
        text += (text.empty() ? "" : ", ") + std::string("level ") + LevelText(row.firstLevel) + " -> " +
                LevelText(row.secondLevel);
    return text;
}

std::string ConfigComparison::Line(const Row& row)
{
    return row.where.Group() + " " + row.where.name + ": " + Change(row);
}

std::string ConfigComparison::ToText(bool all) const
{
    std::string text, group;
    for (const Row& row : m_rows) {
        if (!all && !row.Differs())
            continue;
        const std::string g = row.where.Group();
        // group tracks the last printed row, so a blank line falls only between printed groups,
        // never before the first line.
        if (!text.empty() && g != group)
            text += "\n";
        group = g;
        text += Line(row) + "\n";
    }
    return text;
}

std::string ConfigComparison::SummaryText(const std::string& firstName, const std::string& secondName) const
{
    const Summary& s = m_summary;
    return Format("%d codes compared: %d equal, %d different, %d only in %s, %d only in %s", s.compared, s.equal,
                  s.different, s.onlyFirst, firstName.c_str(), s.onlySecond, secondName.c_str());
}

} // namespace velquist
