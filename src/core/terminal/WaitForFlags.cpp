/*
 * Finds a WAITFOR flag by scanning kRows for its two letters, then tests that flag's bit in an
 * "EQ" answer. The row index becomes the character position, and the column c gives the mask 1 <<
 * c.
 */
#include "terminal/WaitForFlags.h"

#include <array>
#include <cctype>

namespace velquist {

namespace {

// Four flags a character, masks 1, 2, 4 and 8; searched row by row. The last row has no flag
// for mask 1.
constexpr std::array<std::array<const char*, 4>, 16> kRows = {{
    {"AU", "FL", "RL", "PW"},
    {"KY", "BD", "TD", "TP"},
    {"SA", "SF", "ST", "AL"},
    {"PF", "TO", "DP", "PC"},
    {"I3", "I2", "I1", "CE"},
    {"I7", "I6", "I5", "I4"},
    {"IB", "IA", "I9", "I8"},
    {"IF", "IE", "ID", "IC"},
    {"IJ", "II", "IH", "IG"},
    {"IN", "IM", "IL", "IK"},
    {"JD", "JC", "JB", "JA"},
    {"JH", "JG", "JF", "JE"},
    {"JL", "JK", "JJ", "JI"},
    {"JP", "JO", "JN", "JM"},
    {"JT", "JS", "JR", "JQ"},
    {nullptr, "CD", "PD", "PP"},
}};

char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

} // namespace

std::optional<WaitForFlags::Flag> WaitForFlags::Find(std::string_view text)
{
    // Fewer than two characters can name no flag.
    if (text.size() < 2)
        return std::nullopt;
    // Rows are scanned in order and the first match is returned; for example "fl" matches row 0,
    // column 1, giving Flag{"FL", 0, 2}.
    for (std::size_t row = 0; row < kRows.size(); ++row)
        for (std::size_t bit = 0; bit < 4; ++bit) {
            const char* name = kRows[row][bit];
            // The null entry in the last row is skipped, so nothing matches there.
            if (name && name[0] == upper(text[0]) && name[1] == upper(text[1]))
                return Flag{name, int(row), 1 << bit};
        }
    return std::nullopt;
}

bool WaitForFlags::IsSet(const Flag& flag, std::string_view answer)
{
    // The echoed "EQ" and one optional blank are dropped, so in "EQ AB" position 0 is 'A'; an
    // answer without the echo is read from its first character.
    if (answer.substr(0, 2) == "EQ") {
        answer.remove_prefix(2);
        if (!answer.empty() && answer.front() == ' ')
            answer.remove_prefix(1);
    }
    if (std::size_t(flag.position) >= answer.size())
        return false;
    // The character code is tested as unsigned, so bytes above 0x7F keep their bits.
    return (static_cast<unsigned char>(answer[std::size_t(flag.position)]) & flag.mask) == flag.mask;
}

} // namespace velquist
