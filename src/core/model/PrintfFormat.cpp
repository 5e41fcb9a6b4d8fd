#include "model/PrintfFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace velquist {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a width or precision written as digits; false when it is above 255. The output is
// cut at the buffer anyway, but printf still walks a width of a billion blanks, which would
// hang the program on one line of a definition file.
bool skipNumber(std::string_view p, std::size_t& i)
{
    int n = 0;
    for (; i < p.size() && isDigit(p[i]); ++i) {
        n = n * 10 + (p[i] - '0');
        if (n > 255)
            return false;
    }
    return true;
}

} // namespace

std::optional<PrintfFormat> PrintfFormat::Parse(std::string_view p)
{
    PrintfFormat f;
    bool seen = false;
    for (std::size_t i = 0; i < p.size();) {
        if (p[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < p.size() && p[i + 1] == '%') {
            i += 2;
            continue;
        }
        if (seen)
            return std::nullopt; // a second conversion would read an argument we do not pass
        seen = true;
        ++i;
        while (i < p.size() && std::strchr("-+ #0", p[i]))
            ++i;
        if (i < p.size() && p[i] == '*') {
            ++f.m_stars;
            ++i;
        } else if (!skipNumber(p, i)) {
            return std::nullopt;
        }
        if (i < p.size() && p[i] == '.') {
            ++i;
            if (i < p.size() && p[i] == '*') {
                ++f.m_stars;
                ++i;
            } else if (!skipNumber(p, i)) {
                return std::nullopt;
            }
        }
        if (i < p.size() && (p[i] == 'h' || p[i] == 'l')) {
            f.m_long = p[i] == 'l';
            ++i;
        }
        if (i >= p.size())
            return std::nullopt;
        const char conv = p[i++];
        if (std::strchr("diuxX", conv)) {
            f.m_float = false;
        } else if (std::strchr("fFeEgG", conv)) {
            f.m_float = true;
            f.m_long = false; // "%lf" is the same as "%f"
        } else {
            return std::nullopt;
        }
    }
    if (!seen)
        return std::nullopt;
    f.m_pattern = std::string(p);
    return f;
}

std::string PrintfFormat::Format(int width, int precision, double number) const
{
    // Field widths from a definition are single bytes, but keep the output bounded anyway.
    width = std::min(std::max(width, 0), 255);
    precision = std::min(std::max(precision, 0), 255);
    char buf[640];
    const char* pat = m_pattern.c_str();
    int n = 0;
    if (m_float) {
        switch (m_stars) {
        case 0: n = std::snprintf(buf, sizeof buf, pat, number); break;
        case 1: n = std::snprintf(buf, sizeof buf, pat, width, number); break;
        default: n = std::snprintf(buf, sizeof buf, pat, width, precision, number); break;
        }
    } else {
        long v = 0;
        if (std::isfinite(number))
            v = static_cast<long>(
                std::clamp(number, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
        if (m_long) {
            switch (m_stars) {
            case 0: n = std::snprintf(buf, sizeof buf, pat, v); break;
            case 1: n = std::snprintf(buf, sizeof buf, pat, width, v); break;
            default: n = std::snprintf(buf, sizeof buf, pat, width, precision, v); break;
            }
        } else {
            int iv = static_cast<int>(v);
            switch (m_stars) {
            case 0: n = std::snprintf(buf, sizeof buf, pat, iv); break;
            case 1: n = std::snprintf(buf, sizeof buf, pat, width, iv); break;
            default: n = std::snprintf(buf, sizeof buf, pat, width, precision, iv); break;
            }
        }
    }
    if (n < 0)
        return {};
    return std::string(buf, std::size_t(std::min<int>(n, sizeof buf - 1)));
}

} // namespace velquist
