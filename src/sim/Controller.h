#pragma once

#include "BinaryRequest.h"
#include "ControllerPart.h"
#include "ControllerSettings.h"
#include "TextCommand.h"
#include "ValueStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velquist::sim {

// One simulated controller: its addresses (one per arm), its values, and the handlers of the
// commands it understands, which its parts (ProgramCodePart, DefinitionPart, LineTestPart,
// one ImagePart per image kind) register. Text commands are dispatched on their first two
// letters, binary requests on their function (BinaryRequest::function()).
class Controller {
public:
    using TextHandler = std::function<std::string(const TextCommand&)>;
    using BinaryHandler = std::function<BinaryReply(const BinaryRequest&)>;

    explicit Controller(ControllerSettings settings);
    // Handlers hold `this`: a controller stays where it was built.
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    const ControllerSettings& settings() const { return m_settings; }
    // The 0-based arm that answers at `address`, or -1 when this controller does not.
    int ArmOf(int address) const;

    // The reply text; an unknown command gets "NO00".
    std::string Handle(const TextCommand& command);
    // The reply; an unknown function gets "Bad Message Format" and no data.
    BinaryReply Handle(const BinaryRequest& request);

    void AddText(const std::string& key, TextHandler handler) { m_text[key] = std::move(handler); }
    void AddBinary(std::uint16_t function, BinaryHandler handler) { m_binary[function] = std::move(handler); }

    ValueStore& store() { return m_store; }
    const ValueStore& store() const { return m_store; }
    bool inProgramMode() const { return m_programMode; }
    void SetProgramMode(bool on) { m_programMode = on; }
    // In remote display mode the controller also answers at address 00, the remote display's.
    bool answersMasterDisplay() const { return m_masterDisplay; }
    void SetMasterDisplay(bool on) { m_masterDisplay = on; }

    // Text the controller prints to the host after the reply to the current command ("PT").
    void QueuePrintout(const std::string& text) { m_printout += text; }
    std::string TakePrintout() { return std::exchange(m_printout, std::string()); }

    // Adds a service: the part registers its handlers now and lives as long as the controller.
    void AddPart(std::unique_ptr<ControllerPart> part);
    const std::vector<std::unique_ptr<ControllerPart>>& parts() const { return m_parts; }
    // Grows with every change of the values, levels and parts' state.
    std::uint64_t revision() const;

private:
    ControllerSettings m_settings;
    ValueStore m_store;
    bool m_programMode = false;
    bool m_masterDisplay = false;
    std::vector<std::unique_ptr<ControllerPart>> m_parts;
    std::map<std::string, TextHandler> m_text;
    std::map<std::uint16_t, BinaryHandler> m_binary;
    std::string m_printout;
};

} // namespace velquist::sim
