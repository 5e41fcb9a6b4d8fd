#pragma once

#include <array>
#include <cstdint>

namespace velquist {

// The line rates a port can run at, with the per-byte read time-out of each.
class BaudTable {
public:
    struct Entry {
        std::uint32_t rate;
        const char* name;
        int readTimeoutMs; // 1000 / (index + 1) + 2000
    };
    static constexpr int kCount = 7;
    static constexpr int kDefaultIndex = 6; // 38400

    static const std::array<Entry, kCount>& Entries();
    static const Entry& At(int index);
    // The index of a rate in the table, or -1.
    static int Find(std::uint32_t rate);
    // The index a port runs at for a given rate: the rate's own, and for any rate outside the
    // table (a hand-edited settings file may say 115200) 38400, the same choice the settings
    // dialog preselects for such a rate, so the dialog, the status text and the device agree.
    static int IndexFor(std::uint32_t rate);
};

} // namespace velquist
