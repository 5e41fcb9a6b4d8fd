/*
 * Splits a command's text into blank-separated words and builds the two-digit rejection reply.
 */
#include "TextCommand.h"

#include <cstdio>
#include <sstream>

namespace velquist::sim {

std::vector<std::string> TextCommand::Words() const
{
    std::istringstream in(m_text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(std::move(w));
    return words;
}

std::string TextCommand::Rejected(int number)
{
    char text[8];
    // Only the last two digits are kept, so 130 gives "NO30" and 7 gives "NO07".
    std::snprintf(text, sizeof text, "NO%02d", number % 100);
    return text;
}

} // namespace velquist::sim
