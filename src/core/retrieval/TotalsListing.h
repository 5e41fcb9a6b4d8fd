#pragma once

#include "retrieval/TotalsLists.h"
#include "transfer/ParameterListing.h"

#include <ctime>
#include <string>
#include <vector>

namespace velquist {

// The printed totals report: three pages, products by arm, additives and recipes. Each page
// has its title line with the document's title and the time of printing, its heading three
// lines below and the list two lines further: the column titles and every cell right-aligned
// in 12 characters (cut to 12), a dashed line under the titles, an empty line at the end.
// Laid out in rows so that the printer, a PDF and plain text show the same.
class TotalsListing {
public:
    using Page = ParameterListing::Page;

    // "December 13, 2026 16:05": the month's English name, whatever the process locale.
    static std::string PrintTime(const std::tm& when);
    static std::vector<Page> Pages(const TotalsLists& lists, const std::string& title, const std::tm& when);
    // Plain text: rows as lines (empty rows kept), pages separated by a form feed.
    static std::string ToText(const std::vector<Page>& pages);
    // The rows of the deepest page: what a printed page must hold.
    static int RowsNeeded(const std::vector<Page>& pages);
    // The characters of the widest line.
    static int ColumnsNeeded(const std::vector<Page>& pages);

private:
    static Page page(const std::string& titleLine, const std::string& heading, const TotalsList& list);
};

} // namespace velquist
