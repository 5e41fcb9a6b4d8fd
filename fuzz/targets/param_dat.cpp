// The data-item catalogue (PARAM.DAT): the same records as the definition files, indexed by
// group and type. Every look-up by reference key must stay inside the catalogue.
#include "model/DataItemCatalogue.h"

#include "FuzzCheck.h"

#include <cstdint>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DataItemCatalogue catalogue;
    const bool loaded = catalogue.LoadFromBytes(std::span(data, size));
    FUZZ_CHECK(loaded == !catalogue.empty());
    FUZZ_CHECK(catalogue.size() <= size / 220);
    for (int group = 0; group < DataItemCatalogue::kGroups + 1; ++group) {
        const CParam* first = catalogue.FirstItemOfGroup(group);
        FUZZ_CHECK(!first || group < DataItemCatalogue::kGroups);
        for (int type = 0; type < DataItemCatalogue::kTypes; ++type)
            for (int ordinal : {0, 1, 7, 255}) {
                const auto key = DataItemCatalogue::MakeKey(1, type, group, ordinal, 0);
                if (const CParam* p = catalogue.FindDataItem(key))
                    FUZZ_CHECK(p->type == type);
                (void)catalogue.ArmOfKey(key);
            }
    }
    return 0;
}
