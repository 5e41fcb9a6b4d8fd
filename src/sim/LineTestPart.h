#pragma once

#include "BinaryReply.h"
#include "BinaryRequest.h"
#include "ControllerPart.h"
#include "TextCommand.h"

#include <string>

namespace velquist::sim {

// What tests of the line use: 7E echoes its data, 7D answers with the status word it is
// given; and "SV" sent as text is refused, since binary requests need Minicomputer frames.
class LineTestPart : public ControllerPart {
public:
    void Register(Controller& controller) override;

private:
    std::string RequireMinicomputer(const TextCommand& c);
    BinaryReply EchoData(const BinaryRequest& r);
    BinaryReply AnswerRequestedStatus(const BinaryRequest& r);
};

} // namespace velquist::sim
