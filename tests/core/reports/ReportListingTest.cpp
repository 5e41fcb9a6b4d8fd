// The report as text: the sample printout on the grid and the entry lines.
#include "reports/ReportListing.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;

TEST(ReportListing, SamplePrintoutPlacesTextsOnTheGridAndCutsThemAtTheWidth)
{
    CReport report;
    report.OnNewDocument();
    report.SetPageSize(12, 10);
    report.AddEntry(TextEntry(0, 2, "TICKET"));
    report.AddEntry(TextEntry(2, 0, "Vol"));
    report.AddEntry(TextEntry(2, 8, "123456789")); // runs past column 12
    report.AddEntry(TextEntry(3, 12, "outside")); // starts past the width
    report.AddEntry(TextEntry(4, 0, "a\tb\rc")); // control characters as blanks
    report.AddEntry(TextEntry(10, 0, "below the last line"));
    EXPECT_EQ(ReportListing::SamplePrintout(report),
              (std::vector<std::string>{"  TICKET", "", "Vol     1234", "", "a b c"}));
}

// An entry line gives line and column counted from 1, the type, the register with its element, the
// quoted format, the condition text and the reference with "as offset".
TEST(ReportListing, EntryLinesNameTypeRegisterFormatConditionAndReference)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    CReport report(&catalogue);
    report.OnNewDocument();
    auto value = ValueEntry(3, 9, ReportKeys::MeterFlowRate(2), "%8.2f", catalogue);
    value->printCondition = 4;
    value->referenceKey = ReportKeys::BatchNumber(1);
    value->referenceAsOffset = 1;
    const ReportItem& v = report.AddEntry(std::move(value));
    const ReportItem& t = report.AddEntry(TextEntry(0, 0, "TICKET"));
    // Entries are looked up through the report, and the order they were added does not matter
    // here.
    EXPECT_EQ(ReportListing::EntryLine(report, v),
              "Line 4, Col 10  Run/Program Data Value: Meter Flow Rate(2)  format \"%8.2f\"  Print if reference "
              "register's batch was delivered  reference Batch Number(1) as offset");
    EXPECT_EQ(ReportListing::EntryLine(report, t), "Line 1, Col 1  User-defined Text: \"TICKET\"");
}
