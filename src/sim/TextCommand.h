#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velquist::sim {

// A text command as a controller's handler sees it, with the helpers that shape the reply:
// a reply repeats the command and adds the value, a rejection is "NO" and two digits.
class TextCommand {
public:
    TextCommand(std::string text, int arm, int address) : m_text(std::move(text)), m_arm(arm), m_address(address) {}

    const std::string& text() const { return m_text; }
    int arm() const { return m_arm; } // 0-based arm of the address the command came to
    int address() const { return m_address; }
    // The first two letters pick the handler.
    std::string_view key() const { return std::string_view(m_text).substr(0, 2); }
    // The words of the command, split at blanks.
    std::vector<std::string> Words() const;

    // "<command> <value>": the program reads the value from the eleventh character of
    // "PV SY 111 <value>".
    std::string Answer(std::string_view value) const { return m_text + " " + std::string(value); }
    std::string Echo() const { return m_text; }
    static std::string Rejected(int number);

private:
    std::string m_text;
    int m_arm;
    int m_address;
};

} // namespace velquist::sim
