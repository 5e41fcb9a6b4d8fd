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

std::optional<PrintfFormat> PrintfFormat::Parse(std::string_view p, Conversions accepted)
{
    const bool any = accepted == Conversions::Any;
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
        char modifier = 0;
        if (i < p.size() && (p[i] == 'h' || p[i] == 'l' || (any && p[i] == 'L')))
            modifier = p[i++];
        f.m_long = modifier == 'l';
        if (i >= p.size())
            return std::nullopt;
        const char conv = p[i++];
        if (std::strchr("diuxX", conv) || (any && conv == 'o')) {
            f.m_kind = Kind::Integer;
        } else if (std::strchr("fFeEgG", conv)) {
            f.m_kind = Kind::Float;
            f.m_long = false; // "%lf" is the same as "%f"
            f.m_longDouble = modifier == 'L';
        } else if (any && (conv == 's' || conv == 'c')) {
            // "%ls" would read a wide string; a star would take an argument FormatText has not.
            f.m_kind = conv == 's' ? Kind::Text : Kind::Character;
            if (modifier || f.m_stars)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (modifier == 'L' && f.m_kind != Kind::Float)
            return std::nullopt; // "%Ld" would read a long long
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
    if (m_kind == Kind::Text)
        return {};
    if (m_kind == Kind::Float && m_longDouble) {
        const long double ld = number;
        switch (m_stars) {
        case 0: n = std::snprintf(buf, sizeof buf, pat, ld); break;
        case 1: n = std::snprintf(buf, sizeof buf, pat, width, ld); break;
        default: n = std::snprintf(buf, sizeof buf, pat, width, precision, ld); break;
        }
    } else if (m_kind == Kind::Float) {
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

std::string PrintfFormat::FormatText(const std::string& text) const
{
    if (m_kind != Kind::Text)
        return {};
    const int n = std::snprintf(nullptr, 0, m_pattern.c_str(), text.c_str());
    if (n <= 0)
        return {};
    std::string out(std::size_t(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), m_pattern.c_str(), text.c_str());
    out.resize(std::size_t(n));
    return out;
}

} // namespace velquist
