#include "translations/DefaultLiterals.h"

namespace velquist {

// Generated from DefaultLiterals.txt into the build folder.
extern const char* const kDefaultLiteralTexts[DefaultLiterals::kCount];

std::string_view DefaultLiterals::Text(std::size_t index)
{
    return index < kCount ? std::string_view(kDefaultLiteralTexts[index]) : std::string_view();
}

} // namespace velquist
