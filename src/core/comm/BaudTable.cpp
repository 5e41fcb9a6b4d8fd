/*
 * Holds the fixed table of seven line rates with their names and per-byte read time-outs, and maps
 * indexes and rates onto it; every lookup except Find falls back to the default row.
 */
#include "comm/BaudTable.h"

namespace velquist {

namespace {

// Integer division: index 0 (600) gives 3000 ms, index 6 (38400) gives 1000/7 = 142, so 2142 ms.
constexpr int Timeout(int index) { return 1000 / (index + 1) + 2000; }

constexpr std::array<BaudTable::Entry, BaudTable::kCount> kEntries{{
    {600, "600", Timeout(0)},
    {1200, "1200", Timeout(1)},
    {2400, "2400", Timeout(2)},
    {4800, "4800", Timeout(3)},
    {9600, "9600", Timeout(4)},
    {19200, "19200", Timeout(5)},
    {38400, "38400", Timeout(6)},
}};

} // namespace

const std::array<BaudTable::Entry, BaudTable::kCount>& BaudTable::Entries() { return kEntries; }

const BaudTable::Entry& BaudTable::At(int index)
{
    // An index outside 0..6 yields the 38400 row instead of reading past the array.
    return kEntries[(index >= 0 && index < kCount) ? index : kDefaultIndex];
}

int BaudTable::Find(std::uint32_t rate)
{
    for (int i = 0; i < kCount; ++i)
        if (kEntries[i].rate == rate)
            return i;
    return -1;
}

int BaudTable::IndexFor(std::uint32_t rate)
{
    int i = Find(rate);
    return i >= 0 ? i : kDefaultIndex;
}

} // namespace velquist
