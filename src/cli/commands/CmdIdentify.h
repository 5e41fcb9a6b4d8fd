#pragma once

#include "CliCommand.h"

namespace velquist::cli {

// identify: makes sure of the controller as a document does before a transfer, and prints
// the connection state, the line, the model and the firmware revision.
class CmdIdentify : public CliCommand {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CliSession& session) override;

    // The status bar's text for a connection state 0..4, without its padding.
    static std::string StateText(int state);

private:
    bool m_quick = false;
};

} // namespace velquist::cli
