/*
 * Sends one text command and maps the reply to an exit status. The words are joined and the port
 * is opened with the protocol from the options, Minicomputer when none is given. Exchange then
 * sends the text to --address, or 1. An accepted reply is printed, a refusal prints NO with the
 * device error, and any other status becomes an error message.
 */
#include "commands/CmdSend.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "comm/CommStatus.h"
#include "comm/TV3Protocol.h"
#include "text/Format.h"

#include <cstring>
#include <iostream>

namespace velquist::cli {

CLI::App* CmdSend::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("send", "Send one text command and print the reply");
    sub->add_option("text", m_words, "the command, e.g. GP or \"PV SY 111\" (several words are joined by blanks)")
        ->required();
    return sub;
}

int CmdSend::Run(CliSession& session)
{
    std::string text;
    for (const auto& w : m_words)
        text += (text.empty() ? "" : " ") + w;
    if (text.empty()) {
        session.Error("give the command to send");
        return ExitCode::Usage;
    }
    const int n = session.Port();
    const int protocol = session.Options().ProtocolType().value_or(CommonOptions::Minicomputer);
    if (!session.OpenPort(n, protocol == CommonOptions::Minicomputer))
        return ExitCode::Failed;
    // The static_cast assumes that the port opened for n is a TV3Protocol.
    auto* port = static_cast<TV3Protocol*>(session.Ports().GetPort(n));

    auto failure = [&](int status) {
        std::string why = CommStatus::Text(status);
        // The system error text is added only for IoFailure, and only when the port has a stream
        // to ask.
        if (status == CommStatus::IoFailure && port->Stream())
            why += std::string(": ") + std::strerror(port->Stream()->LastError());
        session.Error(why);
        return ExitCode::Failed;
    };
    const TextReply reply = port->Exchange(session.Options().Address().value_or(1), text);
    if (reply.Accepted()) {
        std::cout << reply.text << std::endl;
        return ExitCode::Ok;
    }
    if (reply.Rejected()) {
        // The device error is padded to two digits: an error of 7 prints as NO07.
        std::cout << Format("NO%02u - %s", unsigned(reply.deviceError), port->GetDeviceErrorText().c_str())
                  << std::endl;
        return ExitCode::Rejected;
    }
    return failure(reply.status);
}

} // namespace velquist::cli
