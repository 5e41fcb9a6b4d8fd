#pragma once

#include <string>
#include <string_view>

namespace velquist {

class CTV3PropertySheet;

// Reads the wizard's answers from a JSON text (velquist-cli new --answers), strictly: an
// unknown or repeated key, a value of the wrong kind or out of its range, or a choice the
// wizard does not list refuses the file with a message naming the key ("arms[1].meters[0].
// density: ..."). Choices are the texts the wizard's pages show; a key left out keeps the
// wizard's initial answer. The rules between answers (meters left, I/O capacity) are
// AnswerCheck's.
class WizardAnswersJson {
public:
    // A file of answers is a few kilobytes; anything far larger is not one.
    static constexpr std::size_t kMaxSize = 1u << 20;

    // False with `error` set, and `sheet` unchanged, when the text is refused.
    static bool Read(std::string_view text, CTV3PropertySheet& sheet, std::string& error);
};

} // namespace velquist
