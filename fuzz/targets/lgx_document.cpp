// The translation document (.LGX) through the archive reader, upgrade included. A file the
// loader takes must save to bytes that load again and save to the same bytes; a refused file
// leaves the document as it was.
#include "translations/CTranslation.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <span>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CTranslation doc;
    doc.OnNewDocument();
    doc.Texts()[7] = "before";
    const auto before = doc.Save();
    std::string error;
    if (!doc.Load(std::span(data, size), error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(doc.Save() == before);
        return 0;
    }
    FUZZ_CHECK(!doc.Upgraded() || doc.Texts().size() == CTranslation::kTextCount);
    const auto first = doc.Save();
    CTranslation again;
    FUZZ_CHECK(again.Load(first, error));
    FUZZ_CHECK(!again.Upgraded());
    FUZZ_CHECK(again.Save() == first);
    return 0;
}
