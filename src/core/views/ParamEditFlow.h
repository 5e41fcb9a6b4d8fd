#pragma once

#include <string>

namespace velquist {

class CDirectory;
class CParam;
class CTarn3Doc;
class PortRegistry;

// What happens around the edit dialog of a program code in the list: which codes cannot be
// edited, which levels are fixed, and how an accepted edit is stored offline or sent to the
// controller at once when it is online.
class ParamEditFlow {
public:
    static constexpr const char* kClockMessage =
        "You can only read this program code.\nUse the SD command in Terminal Emulator to set time/date.";

    // The code shown in the list: its directory, the instance shown (a recipe's index for
    // recipes) and the arm shown.
    struct Target {
        CDirectory* directory = nullptr;
        CParam* param = nullptr;
        int instance = 0;
        int arm = 0;
    };

    // System 101 and 102 (date and time) are set with the terminal's SD command instead.
    static bool IsClockCode(const Target& t);
    // The level belongs to the code: it is edited only from the first instance of the first
    // arm, and never for System 156..158.
    static bool LevelFixed(const Target& t);
    // The value index of the shown instance and arm.
    static int ValueIndex(const Target& t);

    // Stores an accepted edit: offline the value (numbers in their display form) and level;
    // online the value is sent with "PC" (and a changed level with "XC") and a refusal puts
    // the old value back. Returns whether the document changed (false for a refusal, which
    // leaves the document as it was).
    static bool Commit(CTarn3Doc& doc, PortRegistry& ports, const Target& t, const std::string& newValue, int newLevel);
};

} // namespace velquist
