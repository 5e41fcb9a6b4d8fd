#pragma once

#include <cstddef>
#include <string_view>

namespace velquist {

// The controller's built-in English display texts, its literals, in literal-number order, as
// firmware revision 10.26 numbers them: run-mode prompts (0..161), program-mode texts
// directory by directory (162..2953: code names with their three-digit code, section titles,
// help lines, option texts, I/O labels, alarm names), then report, diagnostic, task and
// maintenance texts (2954..4133). Entry 4134 is the sentinel "LAST LITERAL", which is never
// shown, printed or sent. The table is generated at build time from DefaultLiterals.txt.
class DefaultLiterals {
public:
    // Entries in the table, the sentinel included.
    static constexpr std::size_t kCount = 4135;
    // The controller's literals: 0..4133.
    static constexpr std::size_t kLiterals = 4134;
    static constexpr std::size_t kMaxLength = 135;

    // The text of entry `index`; empty outside the table.
    static std::string_view Text(std::size_t index);
};

} // namespace velquist
