/*
 * Simulates the display and keypad used by the companion display programs. Two binary functions
 * switch the part between Normal, Remote and Interactive mode. The text commands DR, KP and DX
 * then act on a per-arm state of entered digits, message and key count. armOf decides from the
 * mode and the command's address whether a command has an arm, and display builds every display
 * answer from Lines. Returning to normal mode with DX leaves the arms' state as it is.
 */
#include "RemoteDisplayPart.h"

#include "Controller.h"

#include <cstdio>
#include <ctime>

namespace velquist::sim {

namespace {

constexpr int kInvalidCommand = 0;
constexpr std::size_t kMaxEntry = 10;

std::string timeOfDay()
{
    // Uses the local time zone, and the text is always the eight characters "HH:MM:SS".
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

} // namespace

void RemoteDisplayPart::Register(Controller& controller)
{
    m_controller = &controller;
    controller.AddBinary(kRemoteDisplayFunction, [this](const BinaryRequest&) { return enter(Mode::Remote); });
    controller.AddBinary(kInteractiveDisplayFunction, [this](const BinaryRequest&) {
        // A non-zero refusal becomes the reply status with no data, and the mode stays as it was.
        if (const std::uint16_t refusal = m_controller->settings().interactiveRefusal)
            return BinaryReply{refusal, {}};
        return enter(Mode::Interactive);
    });
    controller.AddText("CF", [this](const TextCommand& c) { return configuration(c); });
    controller.AddText("DR", [this](const TextCommand& c) { return refresh(c); });
    controller.AddText("KP", [this](const TextCommand& c) { return press(c); });
    controller.AddText("DX", [this](const TextCommand& c) { return end(c); });
}

void RemoteDisplayPart::setMode(Mode mode)
{
    // Only remote mode makes the controller the master display; interactive and normal mode clear
    // it.
    m_mode = mode;
    m_controller->SetMasterDisplay(mode == Mode::Remote);
}

BinaryReply RemoteDisplayPart::enter(Mode mode)
{
    setMode(mode);
    return BinaryReply{kStatusOk, {}};
}

std::string RemoteDisplayPart::configuration(const TextCommand& c) const
{
    return c.Answer(m_controller->settings().twoLineDisplay ? "3070" : "3A7C");
}

int RemoteDisplayPart::armOf(const TextCommand& c) const
{
    // Only KP carries text after its key, so "DR x" or "DX x" gets no arm.
    if (c.text().size() > 2 && c.key() != "KP")
        return -1;
    // The remote display talks to address 00 (arm 1's display); the interactive display to
    // each arm's own address.
    if (m_mode == Mode::Remote && c.address() == 0)
        return 0;
    if (m_mode == Mode::Interactive && c.arm() >= 0)
        return c.arm();
    // Normal mode always ends here, which refuses DR, KP and DX outside display mode.
    return -1;
}

std::array<std::string, 4> RemoteDisplayPart::Lines(int arm) const
{
    // at throws for an arm outside 0..5, and a negative arm becomes a huge index; the title fills
    // exactly the 20-character width, and keys modulo 10000 keeps four digits, so 12345 presses
    // show "KEYS: 2345".
    const ArmDisplay& d = m_arms.at(std::size_t(arm));
    char title[32], keys[32];
    std::snprintf(title, sizeof title, "TARNVALE III   ARM %d", arm + 1);
    std::snprintf(keys, sizeof keys, "KEYS: %04d", d.keys % 10000);
    return {title, d.message, keys, timeOfDay() + (m_mode == Mode::Remote ? "  REMOTE" : "  INTERACT")};
}

std::string RemoteDisplayPart::display(int arm) const
{
    const int lines = m_controller->settings().twoLineDisplay ? 2 : 4;
    char counts[16];
    std::snprintf(counts, sizeof counts, "%d %02d ", lines, kWidth);
    std::string text = counts;
    const auto all = Lines(arm);
    // Each line is cut or padded to kWidth, so a four-line answer is the header "4 20 " followed
    // by 80 characters.
    for (int i = 0; i < lines; ++i) {
        std::string line = all[std::size_t(i)].substr(0, kWidth);
        line.resize(kWidth, ' ');
        text += line;
    }
    return text;
}

std::string RemoteDisplayPart::refresh(const TextCommand& c) const
{
    const int arm = armOf(c);
    return arm < 0 ? TextCommand::Rejected(kInvalidCommand) : c.Answer(display(arm));
}

std::string RemoteDisplayPart::press(const TextCommand& c)
{
    const int arm = armOf(c);
    const std::string key = c.text().size() > 3 ? c.text().substr(3) : std::string();
    const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
    const bool function = key.size() == 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '4';
    // The key starts after one blank, so "KP EN" gives "EN"; a missing arm is refused here
    // together with a malformed key.
    if (arm < 0 || c.text().size() < 4 || c.text()[2] != ' ' || !(digit || function || key == "EN" || key == "CL"))
        return TextCommand::Rejected(kInvalidCommand);
    ArmDisplay& d = m_arms[std::size_t(arm)];
    // Every accepted key is counted, including digits dropped once the entry holds kMaxEntry of
    // them.
    ++d.keys;
    if (digit) {
        if (d.entry.size() < kMaxEntry)
            d.entry += key;
        d.message = "ENTRY: " + d.entry;
    } else if (key == "EN") {
        d.message = d.entry.empty() ? "READY" : "ACCEPTED: " + d.entry;
        d.entry.clear();
    } else if (key == "CL") {
        d.entry.clear();
        d.message = "READY";
    } else {
        d.entry.clear();
        d.message = "FUNCTION " + key;
    }
    return c.Answer(display(arm));
}

std::string RemoteDisplayPart::end(const TextCommand& c)
{
    if (armOf(c) < 0)
        return TextCommand::Rejected(kInvalidCommand);
    setMode(Mode::Normal);
    return c.Echo();
}

} // namespace velquist::sim
