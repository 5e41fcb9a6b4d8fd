// The driver database file (.3DB, plain text). A file the loader takes must save to bytes that
// load again to the same records and save to the same bytes; a refused file leaves the
// document as it was and says why.
#include "database/CDatabase.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <span>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDatabase doc;
    doc.InsertSorted("KEPT,,,,0000");
    std::string error;
    if (!doc.Load(std::span(data, size), error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(doc.Records() == std::vector<std::string>{"KEPT,,,,0000"});
        return 0;
    }
    for (const std::string& record : doc.Records())
        FUZZ_CHECK(!record.empty() && record.size() <= CDatabase::kMaxLine);
    const auto first = doc.Save();
    CDatabase again;
    FUZZ_CHECK(again.Load(first, error));
    FUZZ_CHECK(again.Records() == doc.Records());
    FUZZ_CHECK(again.Save() == first);
    return 0;
}
