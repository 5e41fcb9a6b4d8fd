// The equation set document (.EQX) through the archive reader. A file the loader takes must
// save to bytes that load again and save to the same bytes; a refused file leaves the
// document as it was.
#include "equations/CEquationDoc.h"

#include "EquationFixtures.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <span>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const DataItemCatalogue catalogue = test::EquationCatalogue();
    CEquationDoc doc(&catalogue);
    doc.SetName("before");
    const auto before = doc.Save();
    std::string error;
    if (!doc.Load(std::span(data, size), error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(doc.Save() == before);
        return 0;
    }
    const auto first = doc.Save();
    CEquationDoc again(&catalogue);
    FUZZ_CHECK(again.Load(first, error));
    FUZZ_CHECK(again.Save() == first);
    FUZZ_CHECK(again.Lines() == doc.Lines());
    return 0;
}
