#pragma once

#include <string>
#include <string_view>

namespace velquist {

// How the terminal's command words are recognised: at the start of a line, whatever the case.
class CommandWords {
public:
    static bool StartsWith(std::string_view line, std::string_view word);
    // The whole line is the word (CLS, EXIT), whatever the case.
    static bool Is(std::string_view line, std::string_view word);
    // The text from `skip` characters on (empty when the line is shorter).
    static std::string After(std::string_view line, std::size_t skip);
    // The same with leading blanks removed.
    static std::string Argument(std::string_view line, std::size_t skip);
};

} // namespace velquist
