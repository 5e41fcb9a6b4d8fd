#include "translations/RevisionEditLists.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velquist {

namespace {

// clang-format off
constexpr std::array<float, RevisionEditLists::kRevisions> kRevisionList = {
    0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f,
    10.01f, 10.02f, 10.03f, 10.04f, 10.05f, 10.06f, 10.07f, 10.08f, 10.09f, 10.10f,
    10.11f, 10.12f, 10.13f, 10.14f, 10.15f, 10.16f, 10.17f, 10.18f, 10.19f, 10.20f,
    10.21f, 10.22f, 10.23f, 10.24f, 10.25f,
};
// clang-format on

} // namespace

std::optional<int> RevisionEditLists::RevisionIndex(float revision)
{
    for (std::size_t i = 0; i < kRevisionList.size(); ++i)
        if (kRevisionList[i] == revision)
            return int(i);
    return std::nullopt;
}

void RevisionEditLists::ApplyStep(std::vector<std::string>& texts, std::span<const std::int32_t> list)
{
    if (list.empty())
        return;
    const std::int64_t size = std::int64_t(texts.size()); // S: the numbering before the step
    std::size_t k = 0;
    std::int64_t p = 0; // position in the array as it changes
    for (std::int64_t o = 0; o <= size; ++o, ++p) { // o: the number before the step
        while (k < list.size()) {
            const std::int64_t e = list[k];
            if (e == 0) {
                k += 2; // a zero pair changes nothing
            } else if (e == o) {
                texts.insert(texts.begin() + std::max<std::int64_t>(p, 0), std::string());
                ++p;
                ++k;
            } else if (e == -o) {
                // A removal at the very end has nothing to remove.
                if (p < std::int64_t(texts.size())) {
                    texts.erase(texts.begin() + p);
                    --p;
                }
                ++k;
            } else {
                break;
            }
        }
        if (k >= list.size())
            return;
    }
}

void RevisionEditLists::Upgrade(std::vector<std::string>& texts, int fromIndex)
{
    for (int j = fromIndex; j < kRevisions; ++j)
        ApplyStep(texts, List(j));
}

} // namespace velquist
