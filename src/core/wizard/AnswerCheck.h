#pragma once

#include <string>

namespace velquist {

class CTV3PropertySheet;

// Checks a complete set of answers (from the command line's answer file) as the wizard's
// pages would have let them through, page by page: what a page does not offer (an arm type
// needing more meters than are left, an option a page disables) is refused with a message of
// its own, and the pages' checks give the wizard's own messages.
class AnswerCheck {
public:
    // The first message that refuses the answers, or empty.
    static std::string Check(const CTV3PropertySheet& answers);
};

} // namespace velquist
