#pragma once

#include "comm/TextReply.h"
#include "transfer/LinePump.h"

#include <string>

namespace velquist {

class ComProtocol;
class Progress;

// One command of a transfer with the answers its failures get, the same for every transfer:
// a command that cannot be sent is reported ("Error in transmission of <what>") and fails;
// a rejection ("NOxx") is handed back for the caller to log; any other failure asks Abort,
// Retry or Ignore, and before a retry the line is drained so that the late reply of the try
// that failed is not taken for the next one. A cancel (the progress window, Ctrl+C) ends it
// without a question.
class CommandExchange {
public:
    enum class Result { Accepted, Rejected, Ignored, Failed, Cancelled };
    struct Outcome {
        Result result = Result::Failed;
        TextReply reply;
        bool Accepted() const { return result == Result::Accepted; }
    };

    CommandExchange(ComProtocol& port, Progress* progress);

    // `what` names the record in the message of a send failure.
    Outcome Run(int address, const std::string& command, const std::string& what);
    // The once-per-record pump of the progress window (done while the last request was on the
    // line when there was one); false once the user has cancelled.
    bool PumpProgress() { return m_pump.Step(); }

private:
    bool cancelled(const TextReply& reply) const;

    ComProtocol& m_port;
    Progress* m_progress;
    LinePump m_pump;
};

} // namespace velquist
