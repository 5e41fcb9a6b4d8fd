#pragma once

#include "CliCommand.h"

#include <string>
#include <vector>

namespace velquist::cli {

// send TEXT: one text command to the controller at --address; prints the reply, or
// "NOxx - <device error text>" when the controller refuses it.
class CmdSend : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

private:
    std::vector<std::string> m_words;
};

} // namespace velquist::cli
