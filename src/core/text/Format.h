#pragma once

#include <cstdio>
#include <string>

namespace velquist {

// printf-style formatting into a string, for the system's fixed message patterns (never for
// patterns that come from outside).
template <typename... Args>
std::string Format(const char* pattern, Args... args)
{
    const int n = std::snprintf(nullptr, 0, pattern, args...);
    if (n <= 0)
        return {};
    std::string out(std::size_t(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, args...);
    out.resize(std::size_t(n));
    return out;
}

} // namespace velquist
