#pragma once

#include <cstdio>
#include <string>

namespace velquist {

// printf-style formatting into a string, for the system's fixed message patterns (never for
// patterns that come from outside).
template <typename... Args>
std::string Format(const char* pattern, Args... args)
{
    // Nearly every text fits the stack buffer and is formatted once; a longer one a second time.
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, args...);
    if (n <= 0)
        return {};
    if (std::size_t(n) < sizeof buffer)
        return std::string(buffer, std::size_t(n));
    std::string out(std::size_t(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, args...);
    out.resize(std::size_t(n));
    return out;
}

} // namespace velquist
