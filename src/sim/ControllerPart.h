#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace velquist::sim {

class Controller;

// One service of the controller (program codes, definitions, an image kind ...): it adds its
// handlers to the controller it belongs to and may keep a section of its own in the state
// file. A new service is a new part; the controller's dispatch does not change.
class ControllerPart {
public:
    virtual ~ControllerPart() = default;

    // Adds the part's text and binary handlers; called once, when the part is added.
    virtual void Register(Controller& controller) = 0;

    // The key of the part's section in the state file; empty for a part that keeps nothing.
    virtual std::string StateKey() const { return {}; }
    virtual nlohmann::json ToJson() const { return nullptr; }
    // Takes the part's section; false with `error` set when it is malformed.
    virtual bool FromJson(const nlohmann::json& section, std::string& error)
    {
        (void)section;
        (void)error;
        return true;
    }
    // Grows whenever what ToJson gives changes, so the state file knows when to save.
    virtual std::uint64_t revision() const { return 0; }
};

} // namespace velquist::sim
