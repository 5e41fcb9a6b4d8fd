#pragma once

#include "BinaryRequest.h"
#include "ControllerSettings.h"
#include "TextCommand.h"
#include "ValueStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace velquist::sim {

// One simulated controller: its addresses (one per arm), its values and the handlers of the
// commands it understands. Text commands are dispatched on their first two letters, binary
// requests on their function (BinaryRequest::function()).
//
// Programming ("PC", "XC") puts the controller in program mode unless it is locked; "LO"
// ends program mode, and the next accepted programming command starts it again, as a
// remote log-in would.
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

private:
    using TextMember = std::string (Controller::*)(const TextCommand&);
    using BinaryMember = BinaryReply (Controller::*)(const BinaryRequest&);
    void AddText(const std::string& key, TextMember member)
    {
        AddText(key, TextHandler([this, member](const TextCommand& c) { return (this->*member)(c); }));
    }
    void AddBinary(std::uint16_t function, BinaryMember member)
    {
        AddBinary(function, BinaryHandler([this, member](const BinaryRequest& r) { return (this->*member)(r); }));
    }

    std::string AnswerSignature(const TextCommand& c);
    std::string ReadValue(const TextCommand& c);
    std::string WriteValue(const TextCommand& c);
    std::string ReadLevel(const TextCommand& c);
    std::string WriteLevel(const TextCommand& c);
    std::string LeaveProgramMode(const TextCommand& c);
    std::string RequireMinicomputer(const TextCommand& c);
    BinaryReply EchoData(const BinaryRequest& r);
    BinaryReply AnswerRequestedStatus(const BinaryRequest& r);
    BinaryReply DescribeItem(const BinaryRequest& r);
    BinaryReply DescribeCode(const BinaryRequest& r);

    ControllerSettings m_settings;
    ValueStore m_store;
    bool m_programMode = false;
    std::map<std::string, TextHandler> m_text;
    std::map<std::uint16_t, BinaryHandler> m_binary;
};

} // namespace velquist::sim
