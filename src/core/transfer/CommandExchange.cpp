#include "transfer/CommandExchange.h"

#include "comm/CommStatus.h"
#include "comm/ComProtocol.h"
#include "text/Format.h"
#include "ui/Progress.h"

namespace velquist {

CommandExchange::CommandExchange(ComProtocol& port, Progress* progress)
    : m_port(port), m_progress(progress), m_pump(port, progress)
{
}

bool CommandExchange::cancelled(const TextReply& reply) const
{
    return reply.status == CommStatus::Interrupted || (m_progress && m_progress->Cancelled());
}

CommandExchange::Outcome CommandExchange::Run(int address, const std::string& command, const std::string& what)
{
    Outcome outcome;
    outcome.reply = m_port.Exchange(address, command);
    for (;;) {
        const TextReply& reply = outcome.reply;
        if (reply.Accepted() || reply.Rejected()) {
            outcome.result = reply.Accepted() ? Result::Accepted : Result::Rejected;
            return outcome;
        }
        if (cancelled(reply)) {
            outcome.result = Result::Cancelled;
            return outcome;
        }
        if (!reply.sent) {
            m_port.ReportError(Format("Error in transmission of %s", what.c_str()).c_str(), MsgButtons::OkCancel);
            outcome.result = Result::Failed;
            return outcome;
        }
        switch (m_port.ReportError(nullptr, MsgButtons::AbortRetryIgnore)) {
        case MsgResult::Retry:
            // A reply that is only late is taken first (it answers this very command, and left
            // alone it would arrive during the next one); the command goes out again only
            // when that wait brings no answer either.
            if (reply.status == CommStatus::Timeout) {
                outcome.reply = m_port.AwaitReply();
                if (outcome.reply.Accepted() || outcome.reply.Rejected())
                    continue;
            }
            outcome.reply = m_port.Exchange(address, command);
            continue;
        case MsgResult::Ignore: outcome.result = Result::Ignored; return outcome;
        default: outcome.result = Result::Failed; return outcome;
        }
    }
}

} // namespace velquist
