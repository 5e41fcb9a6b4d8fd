#include "transfer/CommandExchange.h"

#include "comm/CommStatus.h"
#include "comm/ComProtocol.h"
#include "text/Format.h"
#include "ui/Progress.h"

namespace velquist {

bool CommandExchange::cancelled(const TextReply& reply) const
{
    return reply.status == CommStatus::Interrupted || (m_progress && m_progress->Cancelled());
}

CommandExchange::Outcome CommandExchange::Run(int address, const std::string& command, const std::string& what)
{
    for (;;) { // once more on Retry
        Outcome outcome;
        outcome.reply = m_port.Exchange(address, command);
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
        case MsgResult::Retry: m_port.Drain(); continue;
        case MsgResult::Ignore: outcome.result = Result::Ignored; return outcome;
        default: outcome.result = Result::Failed; return outcome;
        }
    }
}

} // namespace velquist
