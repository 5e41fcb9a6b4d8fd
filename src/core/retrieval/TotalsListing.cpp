/*
 * Lays out the totals report as pages of numbered rows, then turns those pages into plain text or
 * a size. Pages builds one page per list through page, and every page carries the same print time
 * from PrintTime. ToText, RowsNeeded and ColumnsNeeded only read the rows, so the row numbers set
 * in page decide the blank lines, the page depth and the width alike.
 */
#include "retrieval/TotalsListing.h"

#include "text/Format.h"

#include <algorithm>
#include <array>

namespace velquist {

namespace {

constexpr int kHeadingRow = 3; // the title line, then three lines down
constexpr int kListRow = 5; // the heading, then two lines down

// Right-aligns the text in 12 characters and cuts longer text to its first 12 ("%12.12s"), so each
// column lines up over its 12-character dash run.
std::string cell(const std::string& text) { return Format("%12.12s", text.c_str()); }

} // namespace

std::string TotalsListing::PrintTime(const std::tm& when)
{
    static constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
    // Clamped so that an out-of-range tm_mon names January or December instead of reading outside
    // the table.
    const int month = std::clamp(when.tm_mon, 0, 11);
    return Format("%s %02d, %d %02d:%02d", kMonths[std::size_t(month)], when.tm_mday, when.tm_year + 1900, when.tm_hour,
                  when.tm_min);
}

TotalsListing::Page TotalsListing::page(const std::string& titleLine, const std::string& heading,
                                        const TotalsList& list)
{
    Page out;
    out.push_back({0, titleLine});
    out.push_back({kHeadingRow, heading});
    // The rows so far are title 0 and heading 3; the column titles take 5, the dashes 6 and the
    // list rows start at 7. A list of two rows puts the closing empty line at 9.
    int row = kListRow;
    std::string titles, dashes;
    for (const std::string& column : list.columns) {
        titles += cell(column);
        dashes += "   ---------";
    }
    out.push_back({row++, titles});
    out.push_back({row++, dashes});
    for (const auto& cells : list.rows) {
        std::string line;
        for (const std::string& text : cells)
            line += cell(text);
        out.push_back({row++, line});
    }
    out.push_back({row, ""});
    return out;
}

std::vector<TotalsListing::Page> TotalsListing::Pages(const TotalsLists& lists, const std::string& title,
                                                      const std::tm& when)
{
    const std::string time = PrintTime(when);
    return {
        page(Format("%s Totalizer Report - Printed %s ", title.c_str(), time.c_str()), " Totals by Product / Arm",
             lists.products),
        page(Format("%s Totalizer Report Pg 2 - Printed %s ", title.c_str(), time.c_str()), "Additive Totals",
             lists.additives),
        page(Format("%s Totalizer Report Pg 3 - Printed %s ", title.c_str(), time.c_str()), "Totals by Recipe",
             lists.recipes),
    };
}

std::string TotalsListing::ToText(const std::vector<Page>& pages)
{
    std::string text;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            text += "\f";
        int row = 0;
        for (const auto& line : pages[i]) {
            // A row with no line becomes an empty line. After the title at row 0 the counter is 1,
            // so two newlines come before the heading at row 3. The lines must come in rising row
            // order.
            for (; row < line.row; ++row)
                text += "\n";
            text += line.text + "\n";
            ++row;
        }
    }
    return text;
}

int TotalsListing::RowsNeeded(const std::vector<Page>& pages)
{
    int rows = 0;
    for (const Page& p : pages)
        for (const auto& line : p)
            rows = std::max(rows, line.row + 1);
    return rows;
}

int TotalsListing::ColumnsNeeded(const std::vector<Page>& pages)
{
    std::size_t columns = 0;
    for (const Page& p : pages)
        for (const auto& line : p)
            columns = std::max(columns, line.text.size());
    return int(columns);
}

} // namespace velquist
