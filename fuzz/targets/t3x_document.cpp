// The configuration document (.T3X) through the archive reader. A file the loader takes must
// save to bytes that load again and save to the same bytes; a refused file leaves the
// document as it was.
#include "document/CTarn3Doc.h"

#include "model/DefinitionSource.h"

#include "FuzzCheck.h"
#include "ScriptedUi.h"

#include <cstdint>
#include <memory>
#include <span>

using namespace velquist;

namespace {

// A document on the controller's definitions in fuzz/defs (the first records of each file).
std::unique_ptr<CTarn3Doc> NewDocument(Ui& ui)
{
    auto doc = std::make_unique<CTarn3Doc>(DefinitionSource(VELQUIST_FUZZ_DEFS), ui);
    doc->OnNewDocument();
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    test::ScriptedUi ui;
    auto doc = NewDocument(ui);
    const auto before = doc->Save();
    std::string error;
    if (!doc->Load(std::span(data, size), error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(doc->Save() == before);
        return 0;
    }
    const auto first = doc->Save();
    auto again = NewDocument(ui);
    FUZZ_CHECK(again->Load(first, error));
    FUZZ_CHECK(again->Save() == first);
    return 0;
}
