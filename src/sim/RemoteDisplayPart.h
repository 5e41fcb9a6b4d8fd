#pragma once

#include "BinaryRequest.h"
#include "ControllerPart.h"
#include "TextCommand.h"

#include <array>
#include <string>

namespace velquist::sim {

// The controller's display and keypad for the companion display programs. "SV 04 16" puts
// the controller in remote display mode (it then answers at address 00 as well), "SV 04 17"
// in interactive display mode (at its arms' addresses), unless the settings make it refuse
// with 800F (an MMI in use) or 801C (no status display option). In either mode:
//   "DR"        -> "DR <n> <ww> <text>"        the display: n lines of ww characters
//   "KP <key>"  -> "KP <key> <n> <ww> <text>"  a key (0..9, EN, CL, F1..F4), then the display
//   "DX"        -> "DX"                        back to normal
// Outside display mode these are refused with NO00. "CF" tells the display size: its fifth
// character is "0" on a two-line unit.
//
// Each arm's display shows the arm, a line that follows the keys (digits are entered, EN
// accepts them, CL clears, a function key names itself), the number of keys pressed and the
// time of day; a two-line unit shows the first two of these lines.
class RemoteDisplayPart : public ControllerPart {
public:
    static constexpr int kWidth = 20;
    static constexpr std::uint16_t kRemoteDisplayFunction = 0x0416;
    static constexpr std::uint16_t kInteractiveDisplayFunction = 0x0417;

    enum class Mode { Normal, Remote, Interactive };

    void Register(Controller& controller) override;
    Mode mode() const { return m_mode; }
    // The display of one arm (0-based), one text per line.
    std::array<std::string, 4> Lines(int arm) const;

private:
    struct ArmDisplay {
        std::string entry;
        std::string message = "READY";
        int keys = 0;
    };

    BinaryReply enter(Mode mode);
    std::string configuration(const TextCommand& c) const;
    std::string refresh(const TextCommand& c) const;
    std::string press(const TextCommand& c);
    std::string end(const TextCommand& c);
    // The arm a display request is for, or -1 when it may not have one now.
    int armOf(const TextCommand& c) const;
    // "<n> <ww> <text>".
    std::string display(int arm) const;
    void setMode(Mode mode);

    Controller* m_controller = nullptr;
    Mode m_mode = Mode::Normal;
    std::array<ArmDisplay, 6> m_arms{};
};

} // namespace velquist::sim
