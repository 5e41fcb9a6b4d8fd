/*
 * Turns a configuration's directories into pages of numbered text rows, with no output device
 * involved. The private Layout keeps the current row and the pages; printDirectory and
 * printSection put headings and value lines into it and call breakBeyond before each one, which
 * starts a new page once the row has passed a limit. Which sections and values appear is decided
 * by the Options read from the "ParamPrint" settings. ToText is one renderer of the resulting
 * pages: it pads each line out to its row with newlines.
 */
#include "transfer/ParameterListing.h"

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "platform/ProfileFile.h"
#include "text/Format.h"
#include "text/LeadingNumber.h"

namespace velquist {

namespace {

constexpr int kFirstRow = 3;

// Lays lines out on pages, starting a new page when the row has gone beyond a limit.
class Layout {
public:
    // There is always at least one page, so put can append to m_pages.back() from the start.
    Layout() { m_pages.emplace_back(); }
    // The row must have gone past `limit`, not merely reached it: with a limit of 55, a line at
    // row 55 still goes on the current page, and only the next break, at row 56, starts a new page
    // at row 3.
    void breakBeyond(int limit)
    {
        if (m_row > limit) {
            m_pages.emplace_back();
            m_row = kFirstRow;
        }
    }
    void put(std::string text) { m_pages.back().push_back({m_row, std::move(text)}); }
    void advance(int rows) { m_row += rows; }
    // A break can leave an empty last page when nothing follows it; that page is dropped, but a
    // single empty page is kept, so the result is never an empty vector.
    std::vector<ParameterListing::Page> take()
    {
        if (m_pages.back().empty() && m_pages.size() > 1)
            m_pages.pop_back();
        return std::move(m_pages);
    }

private:
    std::vector<ParameterListing::Page> m_pages;
    int m_row = kFirstRow;
};

// Sections of per-instance directories each carry their own value index; in the other directories
// the arm picks it.
int valueIndex(const CDirectory& dir, const CSubdirectory& section, int arm)
{
    return dir.PerInstanceSections() ? section.Index() : dir.ValueIndex(arm);
}

// The stored level is compared as it is, 0-based, while printSection shows it one higher: with a
// threshold of 2 only levels printed as 3 or more remain, and a code without a level (-1) is
// dropped whenever a threshold is set.
bool printable(const CParam& p, const ParameterListing::Options& o)
{
    return o.suppressBelowLevel <= 0 || p.securityLevel >= o.suppressBelowLevel;
}

bool sectionPrinted(const CDirectory& dir, const CSubdirectory& section, int arm, const ParameterListing::Options& o)
{
    if (dir.PerInstanceSections() && o.suppressUnusedRecipes) {
        // A recipe that no arm uses: its first value is empty or 0.
        const auto& records = section.Records();
        if (records.empty())
            return false;
        // Only the first record of the section decides whether a recipe is in use.
        const std::string& first = records.front()->Value(std::size_t(valueIndex(dir, section, arm)));
        // A value whose leading number is 0, such as "0", counts as unused the same as an empty
        // one.
        if (first.empty() || LeadingNumber::ToInt(first) == 0)
            return false;
    }
    for (const CParam* p : section.Records())
        if (printable(*p, o))
            return true;
    return false;
}

void printSection(Layout& out, const CDirectory& dir, const CSubdirectory& section, int arm,
                  const ParameterListing::Options& o)
{
    // A section heading is not started past row 50, so it keeps some of its lines on the same
    // page; value lines then break only past row 55.
    out.breakBeyond(50);
    if (dir.PerInstanceSections())
        out.put(section.Name());
    else if (dir.HasInstancesPerArm())
        out.put(Format("Arm %d %s %s Directory", arm + 1, dir.DisplayName().c_str(), section.Name().c_str()));
    else
        out.put(Format("%s %s Directory", dir.DisplayName().c_str(), section.Name().c_str()));
    // Two rows: the heading and one blank row before the values.
    out.advance(2);
    const auto index = std::size_t(valueIndex(dir, section, arm));
    for (const CParam* p : section.Records()) {
        if (!printable(*p, o))
            continue;
        // Codes with options print their stored value; the others print their display value.
        const std::string value = p->HasOptions() ? p->Value(index) : p->DisplayValue(index);
        // The name is padded or cut to 40 characters and the value to 32, so the level column
        // lines up.
        std::string line = Format("%-40.40s %-32.32s", p->name.c_str(), value.c_str());
        if (o.showLevels)
            line += p->securityLevel < 0 ? std::string("    N/A") : Format("    %d", p->securityLevel + 1);
        out.put(std::move(line));
        out.advance(1);
        out.breakBeyond(55);
    }
    out.advance(3);
}

// Every section is checked before the directory heading is placed, so a directory whose sections
// would all be left out prints no heading at all.
void printDirectory(Layout& out, const CDirectory& dir, int arm, const ParameterListing::Options& o)
{
    bool any = false;
    for (const CSubdirectory* s : dir.Sections())
        any |= sectionPrinted(dir, *s, arm, o);
    if (!any)
        return;

    // A directory heading starts on a new page once the row is past 45, earlier than a section
    // heading.
    out.breakBeyond(45);
    out.put(dir.HasInstancesPerArm() ? Format("***** Arm %d %s Directory *****", arm + 1, dir.DisplayName().c_str())
                                     : Format("***** %s Directory *****", dir.DisplayName().c_str()));
    out.advance(2);
    for (const CSubdirectory* s : dir.Sections())
        if (sectionPrinted(dir, *s, arm, o))
            printSection(out, dir, *s, arm, o);
    out.advance(1);
}

} // namespace

// Each setting defaults to 0 when missing, which leaves every option off and prints every level.
ParameterListing::Options ParameterListing::OptionsFromSettings(const ProfileFile& settings)
{
    Options o;
    o.showLevels = settings.GetInt("ParamPrint", "ShowSecLvl", 0) != 0;
    o.suppressBelowLevel = settings.GetInt("ParamPrint", "SuppressBelowLvl", 0);
    o.suppressUnusedRecipes = settings.GetInt("ParamPrint", "SuppressUnused", 0) != 0;
    return o;
}

std::vector<ParameterListing::Page> ParameterListing::PrintAll(const CTarn3Doc& doc, const Options& options)
{
    Layout out;
    const CDirectory* recipes = nullptr;
    // Arms are walked in order and each arm's directories in document order, so the listing
    // follows the order of a whole-document transfer.
    for (int arm = 0; arm < CTarn3Doc::kArms; ++arm) {
        if (doc.ArmAddress(arm) == 0)
            continue; // the whole-document walk leaves such an arm out
        for (const auto& dir : doc.Directories()) {
            if (!dir->UsedByArm(arm))
                continue;
            // The recipe directory is held back and printed once after all arms, for arm 0; when
            // several are met the last one is printed.
            if (dir->Type() == CDirectory::Recipe)
                recipes = dir.get();
            else
                printDirectory(out, *dir, arm, options);
        }
    }
    if (recipes)
        printDirectory(out, *recipes, 0, options);
    return out.take();
}

std::vector<ParameterListing::Page> ParameterListing::PrintDirectory(const CTarn3Doc&, const CDirectory& dir, int arm,
                                                                     const Options& options)
{
    Layout out;
    // A negative arm is taken as the first arm.
    printDirectory(out, dir, std::max(arm, 0), options);
    return out.take();
}

std::vector<ParameterListing::Page> ParameterListing::PrintSection(const CTarn3Doc&, const CDirectory& dir,
                                                                   const CSubdirectory& section, int arm,
                                                                   const Options& options)
{
    Layout out;
    if (sectionPrinted(dir, section, std::max(arm, 0), options))
        printSection(out, dir, section, std::max(arm, 0), options);
    return out.take();
}

std::string ParameterListing::ToText(const std::vector<Page>& pages, const std::string& heading)
{
    std::string text;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            text += "\f";
        // Rows count from 0 on every page, with the heading at row 0.
        int row = 0;
        text += heading + "\n";
        ++row;
        for (const Line& line : pages[i]) {
            // Newlines fill the gap up to the line's row: a first line at row 3 follows the
            // heading after two empty lines. A line whose row is already passed follows the
            // previous one directly.
            for (; row < line.row; ++row)
                text += "\n";
            text += line.text + "\n";
            ++row;
        }
    }
    return text;
}

} // namespace velquist
