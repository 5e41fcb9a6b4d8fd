/*
 * Recognises command words case-insensitively at the start of a line, and returns the text after a
 * fixed number of characters, optionally with leading blanks removed.
 */
#include "terminal/CommandWords.h"

#include <cctype>

namespace velquist {

namespace {

// Converts through unsigned char so that bytes above 127 are valid arguments to toupper.
bool sameLetter(char a, char b)
{
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

} // namespace

bool CommandWords::StartsWith(std::string_view line, std::string_view word)
{
    if (line.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (!sameLetter(line[i], word[i]))
            return false;
    return true;
}

bool CommandWords::Is(std::string_view line, std::string_view word)
{
    return line.size() == word.size() && StartsWith(line, word);
}

std::string CommandWords::After(std::string_view line, std::size_t skip)
{
    return skip < line.size() ? std::string(line.substr(skip)) : std::string();
}

std::string CommandWords::Argument(std::string_view line, std::size_t skip)
{
    // Example: Argument("ECHO  hi", 4) gives "hi"; a line of four characters or fewer gives "".
    std::string rest = After(line, skip);
    rest.erase(0, rest.find_first_not_of(' '));
    return rest;
}

} // namespace velquist
