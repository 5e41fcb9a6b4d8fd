/*
 * Identifies the controller on a fresh document's port and prints its state, line status and
 * address, plus model and revision once identified. The device work goes through DeviceConnection.
 * When its programming test was accepted, the controller is taken out of program mode before
 * returning, and an interrupt raised during the run makes the exit status Cancelled.
 */
#include "commands/CmdIdentify.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "comm/CommStatus.h"
#include "comm/ComProtocol.h"
#include "document/CTarn3Doc.h"
#include "document/DocumentOptions.h"
#include "text/Format.h"
#include "console/InterruptFlag.h"
#include "transfer/DeviceConnection.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace velquist::cli {

namespace {

// Indexed by connection state from 0; StateText trims the padding before printing.
constexpr std::array<const char*, 5> kStateTexts = {" ? Comm ", " Offline  ", " *READ ONLY* ", " *ONLINE/ARM* ",
                                                    " *ONLINE* "};

} // namespace

std::string CmdIdentify::StateText(int state)
{
    // A state outside the table prints "?" instead of indexing past the array.
    if (state < 0 || state >= int(kStateTexts.size()))
        return "?";
    std::string text = kStateTexts[std::size_t(state)];
    const auto first = text.find_first_not_of(' ');
    // Trims both ends, e.g. " *ONLINE* " becomes "*ONLINE*". Every entry holds a non-space, so
    // find_first_not_of never returns npos.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

CLI::App* CmdIdentify::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("identify", "Identify the controller: connection state, model and revision");
    sub->add_flag("--quick", m_quick, "skip the programming test (a read-only check, as before a read)");
    return sub;
}

int CmdIdentify::Run(CliSession& session)
{
    auto doc = session.NewDocument(false);
    if (!session.OpenDocumentPort(*doc))
        return ExitCode::Failed;
    DeviceConnection connection(*doc, session.Ports());
    const int state = connection.Identify(m_quick);

    std::cout << "State: " << StateText(state) << "\n";
    if (ComProtocol* port = connection.Port())
        std::cout << "Line: " << port->GetStatusText() << "\n";
    std::cout << "Address: " << doc->BaseAddress() << "\n";
    int status = ExitCode::Ok;
    // States below Identified are failures, and model and revision are queried only after a
    // successful identify.
    if (state < CTarn3Doc::Identified) {
        // Say why nothing was identified: no reply, a damaged one, a line that never frames.
        if (ComProtocol* port = connection.Port(); port && port->m_lastError != CommStatus::Ok)
            session.Error(CommStatus::Text(port->m_lastError));
        status = ExitCode::Failed;
    } else {
        const float revision = connection.QueryRevision();
        const auto& models = DocumentOptions::ModelNames();
        // A negative revision prints both the model and the revision as unknown.
        if (revision < 0)
            std::cout << "Model: unknown\n";
        else if (doc->Model() == CTarn3Doc::kDisplayTerminalModel)
            std::cout << "Model: display terminal (MMI)\n";
        else if (doc->Model() >= 0 && doc->Model() < int(models.size()))
            std::cout << "Model: " << models[std::size_t(doc->Model())] << "\n";
        std::cout << "Revision: " << (revision < 0 ? std::string("unknown") : Format("%.2f", double(revision))) << "\n";
    }
    std::cout.flush();

    // An accepted programming test leaves the controller in program mode, whatever the device
    // turned out to be; a script that only asked who is there must not leave it so.
    if (connection.ProgrammingTestAccepted() && !connection.EndProgramming()) {
        session.Line().Print("Warning: the controller may still be in program mode");
        // std::max raises the status to at least Rejected without lowering a larger code already
        // set.
        status = std::max(status, int(ExitCode::Rejected));
    }
    // Checked last so that program mode has already been ended when a cancelled run returns.
    if (InterruptFlag::Raised()) {
        session.Error("cancelled");
        return ExitCode::Cancelled;
    }
    return status;
}

} // namespace velquist::cli
