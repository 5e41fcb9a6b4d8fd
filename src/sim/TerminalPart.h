#pragma once

#include "ControllerPart.h"
#include "TextCommand.h"

#include <chrono>
#include <functional>
#include <string>

namespace velquist::sim {

// The commands a technician types at the terminal: "EQ" answers the status bitmap, "PT"
// prints a delivery report to the host after its reply, and the rest of the command set gets
// a plausible answer, or the rejection a controller gives to a command without its argument.
//
// The bitmap follows a small loading day: the keypad flag KY turns on and off every
// kKeypadPeriod seconds by itself; "AU" authorizes (AU set), "ST" starts the flow (FL set),
// "SA", "SP" and "EB" stop it, "ET" and "CT" end the transaction (AU and FL clear, TD set
// until the next "AU"). So a macro can wait for a flag that it changes itself, or that
// changes by itself.
class TerminalPart : public ControllerPart {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr int kKeypadPeriod = 2;

    explicit TerminalPart(Clock clock = {});
    void Register(Controller& controller) override;

    // The bitmap's 16 characters: "0" plus the four flag bits of each ("0".."?").
    std::string Bitmap() const;

private:
    std::string answer(const TextCommand& c);
    std::string printTicket(const TextCommand& c);
    void control(const std::string& code);

    Controller* m_controller = nullptr;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_start;
    bool m_authorized = false;
    bool m_flowing = false;
    bool m_done = false;
    int m_transaction = 41;
};

} // namespace velquist::sim
