// A translators' PO file through the strict reader. A file it takes must export and import
// again to the same translation; a refused file names why and changes nothing.
#include "translations/CTranslation.h"
#include "translations/TranslationPo.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <string_view>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CTranslation doc;
    doc.OnNewDocument();
    doc.Texts()[7] = "before";
    std::string error;
    if (!TranslationPo::Import(std::string_view(reinterpret_cast<const char*>(data), size), doc, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(doc.Texts()[7] == "before");
        return 0;
    }
    CTranslation back;
    back.OnNewDocument();
    FUZZ_CHECK(TranslationPo::Import(TranslationPo::Export(doc), back, error));
    FUZZ_CHECK(back.Texts() == doc.Texts());
    FUZZ_CHECK(back.Name() == doc.Name());
    FUZZ_CHECK(back.CharacterSet() == doc.CharacterSet());
    return 0;
}
