// The report definition document (.RPX) through the archive reader. A file the loader takes
// must save to bytes that load again and save to the same bytes, and show as text; a refused
// file leaves the document as it was.
#include "reports/CReport.h"
#include "reports/ReportListing.h"

#include "FuzzCheck.h"
#include "ReportFixtures.h"

#include <cstdint>
#include <span>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const DataItemCatalogue catalogue = test::ReportCatalogue();
    CReport doc(&catalogue);
    doc.OnNewDocument();
    doc.SetReportTitle("before");
    const auto before = doc.Save();
    std::string error;
    if (!doc.Load(std::span(data, size), error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(doc.Save() == before);
        return 0;
    }
    const auto first = doc.Save();
    CReport again(&catalogue);
    FUZZ_CHECK(again.Load(first, error));
    FUZZ_CHECK(again.Save() == first);
    FUZZ_CHECK(again.GetEntries().size() == doc.GetEntries().size());
    ReportListing::Show(doc);
    return 0;
}
