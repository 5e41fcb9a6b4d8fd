/*
 * Builds a controller from its settings, adds each service part in a fixed order and dispatches
 * incoming commands through the handler maps those parts fill. Text commands are looked up by key
 * and binary requests by function. Anything not found is rejected without reaching a part.
 */
#include "Controller.h"

#include "DefinitionPart.h"
#include "ImageKinds.h"
#include "ImagePart.h"
#include "LineTestPart.h"
#include "LogPart.h"
#include "ProgramCodePart.h"
#include "RemoteDisplayPart.h"
#include "TerminalPart.h"
#include "TotalsPart.h"

#include <algorithm>

namespace velquist::sim {

namespace {

// An unknown command gets "Invalid Command".
constexpr int kInvalidCommand = 0;

} // namespace

// m_store reads m_settings.addresses after the settings are moved in. This works only because
// m_settings is declared before m_store.
Controller::Controller(ControllerSettings settings) : m_settings(std::move(settings)), m_store(m_settings.addresses)
{
    // The terminal's command set first: the parts below answer their own commands themselves.
    AddPart(std::make_unique<TerminalPart>());
    // AddText and AddBinary assign into maps, so a later part replaces an earlier handler under
    // the same key.
    AddPart(std::make_unique<ProgramCodePart>());
    AddPart(std::make_unique<DefinitionPart>());
    AddPart(std::make_unique<LineTestPart>());
    AddPart(std::make_unique<ImagePart>(ImageKinds::Equations()));
    for (int report = 0; report < ImageKinds::kReports; ++report)
        AddPart(std::make_unique<ImagePart>(ImageKinds::Report(report)));
    AddPart(std::make_unique<ImagePart>(ImageKinds::Database()));
    AddPart(std::make_unique<ImagePart>(ImageKinds::Translations()));
    AddPart(std::make_unique<TotalsPart>());
    AddPart(std::make_unique<LogPart>());
    AddPart(std::make_unique<RemoteDisplayPart>());
}

void Controller::AddPart(std::unique_ptr<ControllerPart> part)
{
    // Registration runs before the part is stored, so its handlers are in place when AddPart
    // returns.
    part->Register(*this);
    m_parts.push_back(std::move(part));
}

std::uint64_t Controller::revision() const
{
    // The sum moves whenever the store's or any part's revision moves.
    std::uint64_t sum = m_store.revision();
    for (const auto& part : m_parts)
        sum += part->revision();
    return sum;
}

int Controller::ArmOf(int address) const
{
    const auto& a = m_settings.addresses;
    auto it = std::find(a.begin(), a.end(), address);
    // When an address is listed twice, the first arm wins.
    return it == a.end() ? -1 : int(it - a.begin());
}

std::string Controller::Handle(const TextCommand& command)
{
    auto it = m_text.find(std::string(command.key()));
    if (it == m_text.end())
        return TextCommand::Rejected(kInvalidCommand);
    return it->second(command);
}

BinaryReply Controller::Handle(const BinaryRequest& request)
{
    auto it = m_binary.find(request.function());
    // An incomplete request is rejected even when its zero-padded head names a known function.
    if (!request.complete() || it == m_binary.end())
        return BinaryReply{kStatusBadMessageFormat, {}};
    return it->second(request);
}

} // namespace velquist::sim
