#pragma once

#include <optional>
#include <string_view>

namespace velquist {

// The status flags that WAITFOR can wait for: each names one bit of the "EQ" status bitmap,
// by the character it sits in and the mask tested on that character's code.
class WaitForFlags {
public:
    struct Flag {
        const char* name;
        int position; // 0 = the first character of the bitmap
        int mask;
    };

    // The flag named by the first two characters of `text`, whatever their case.
    static std::optional<Flag> Find(std::string_view text);
    // Whether the flag's bit is set in an "EQ" answer. The controller echoes the command in
    // front of the bitmap ("EQ" and a blank); positions count from the bitmap itself. A
    // character beyond the answer counts as clear.
    static bool IsSet(const Flag& flag, std::string_view answer);
};

} // namespace velquist
