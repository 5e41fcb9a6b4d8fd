#pragma once

#include <string>
#include <vector>

namespace velquist {

class CReport;
class ReportItem;

// A report definition as text: the sample printout (every entry's text at its place on the
// character grid) and one line per entry. What the command line shows; the printout's lines
// are also what a printed sample holds.
class ReportListing {
public:
    // The grid's lines from the first to the last that holds an entry (at most 10000), each entry's text
    // written at its column and cut at the report's width, trailing blanks dropped. Bytes in
    // the report's code page.
    static std::vector<std::string> SamplePrintout(const CReport& report);
    // "Line 3, Col 10  Run/Program Data Value: Gross Volume(2)  format "%8.2f"  Always print
    // this entry", and the reference register and offset when the entry has one (UTF-8).
    static std::string EntryLine(const CReport& report, const ReportItem& entry);
    // The title and page size, the printout (UTF-8), a blank line and the entries.
    static std::vector<std::string> Show(const CReport& report);
};

} // namespace velquist
