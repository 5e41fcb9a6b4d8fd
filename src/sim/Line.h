#pragma once

#include "Controller.h"
#include "ControllerSettings.h"
#include "Frame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velquist::sim {

// The controllers that share one line. A frame goes to the controller that serves its
// address and is answered in the protocol it came in; a frame for no one, or one with a
// wrong check byte, gets silence.
class Line {
public:
    Line();

    // Adds a controller; false with `error` set when one of its addresses is taken or out
    // of range, or when it has more addresses than arms.
    bool AddController(const ControllerSettings& settings, std::string& error);

    Controller* ControllerAt(int address) const;
    std::vector<Controller*> Controllers() const;
    // Whether a controller is in program mode (a programming session has not ended yet).
    bool AnyInProgramMode() const;
    std::size_t controllerCount() const { return m_controllers.size(); }

    // The reply frame, or none when the frame is not to be answered.
    std::optional<std::vector<std::uint8_t>> Answer(const Frame& frame);

private:
    std::vector<std::uint8_t> AnswerBinary(Controller& c, const Frame& frame, int arm);
    std::vector<std::uint8_t> AnswerText(Controller& c, const Frame& frame, int arm);

    std::vector<std::unique_ptr<Controller>> m_controllers;
    std::array<Controller*, 100> m_byAddress{};
};

} // namespace velquist::sim
