#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velquist {

// The terminal's "Commands" menu: the controller's two-letter commands in sub-menus, each with
// its menu label, its one-line status-bar prompt (what it does and its arguments) and the
// template put on the command line when it is chosen.
class DeviceCommandMenu {
public:
    // What follows the two letters in the template: CR (sent at once), a blank (the arguments
    // are typed, then Enter) or nothing.
    enum class Ending { Send, Arguments, Nothing };

    struct Command {
        int id; // 18000 + 100 x sub-menu (1-based) + entry (1-based); also the prompt's id
        const char* code; // the two letters
        const char* description; // the label after "XX - "
        const char* prompt;
        Ending ending;
    };
    struct SubMenu {
        const char* title;
        std::span<const Command> commands;
    };

    static constexpr int kFirstId = 18000;
    static constexpr int kLastId = 18999;

    static std::span<const SubMenu> SubMenus();
    // The command of a menu id, or null.
    static const Command* Find(int id);
    // The command whose two letters start `text` (the first in menu order), or null.
    static const Command* FindByCode(std::string_view text);
    // "EQ - Status Bitmap" (the window adds mnemonics and the F4 shortcut).
    static std::string Label(const Command& command);
    // "EQ\r", "PV " or "FL".
    static std::string Template(const Command& command);
    // The context-help id of a command (its id less 10000).
    static int HelpId(const Command& command) { return command.id - 10000; }
};

} // namespace velquist
