/*
 * Answers the text program-code commands of one controller. Each handler is registered under its
 * two-letter key, parses the "<dir> <code> [value]" form with ParseCodeRef and checks the
 * controller settings. It then reads or writes the controller's value store and turns a failed
 * store result into a device rejection number. Register must run before any handler, because Add
 * and every handler go through m_controller. A successful PC or XC puts the controller in program
 * mode and LO takes it out, while reads never change the mode.
 */
#include "ProgramCodePart.h"

#include "Controller.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace velquist::sim {

namespace {

// Device error numbers of the rejections used here.
constexpr int kInvalidCommand = 0;
constexpr int kValueOutOfRange = 3;
constexpr int kOperationNotAllowed = 6;
constexpr int kCodeNotUsed = 14;
constexpr int kMustBeInProgramMode = 24;

// "PV <dir> <code>" / "PC <dir> <code> <value>": the directory, the code number and where
// the value starts (npos when nothing follows the code).
struct CodeRef {
    std::string directory;
    int code = 0;
    std::size_t valueAt = std::string::npos;
};

// The third character must be a blank, but any further blanks may come before the directory and
// between directory and code; "PC 01 5 7" gives directory "01", code 5 and valueAt 8, "PV 01 5"
// leaves valueAt at npos, and "PC 01 5 " with a trailing blank gives valueAt 8 with an empty
// value.
std::optional<CodeRef> ParseCodeRef(const std::string& text)
{
    // "XX DD NNN": the command letters, a blank, the directory, a blank, the digits.
    const std::size_t dirAt = text.find_first_not_of(' ', 2);
    if (text.size() < 3 || text[2] != ' ' || dirAt == std::string::npos)
        return std::nullopt;
    const std::size_t dirEnd = text.find(' ', dirAt);
    if (dirEnd == std::string::npos)
        return std::nullopt;
    const std::size_t codeAt = text.find_first_not_of(' ', dirEnd);
    if (codeAt == std::string::npos)
        return std::nullopt;
    // find returns npos when the code is the last field, so min clamps its end to the text size.
    const std::size_t codeEnd = std::min(text.find(' ', codeAt), text.size());
    CodeRef ref;
    ref.directory = text.substr(dirAt, dirEnd - dirAt);
    const char* first = text.data() + codeAt;
    const char* last = text.data() + codeEnd;
    auto [end, ec] = std::from_chars(first, last, ref.code);
    // The whole code field must be digits, so "5x" stops early and is refused, as is any negative
    // number.
    if (ec != std::errc() || end != last || ref.code < 0)
        return std::nullopt;
    if (codeEnd < text.size())
        ref.valueAt = codeEnd + 1; // the value is everything after the blank
    return ref;
}

// Called only with a result other than Ok; any result without a listed number falls back to the
// invalid-command rejection.
int RejectionOf(ValueStore::Result result)
{
    switch (result) {
    case ValueStore::Result::CodeNotUsed: return kCodeNotUsed;
    case ValueStore::Result::OutOfRange: return kValueOutOfRange;
    case ValueStore::Result::NotAllowed: return kOperationNotAllowed;
    default: return kInvalidCommand;
    }
}

} // namespace

void ProgramCodePart::Register(Controller& controller)
{
    m_controller = &controller;
    Add("GP", &ProgramCodePart::AnswerSignature);
    Add("PV", &ProgramCodePart::ReadValue);
    Add("PC", &ProgramCodePart::WriteValue);
    Add("XV", &ProgramCodePart::ReadLevel);
    Add("XC", &ProgramCodePart::WriteLevel);
    Add("LO", &ProgramCodePart::LeaveProgramMode);
}

// The lambda keeps this and the member pointer, so the part has to outlive the controller's use of
// the handler.
void ProgramCodePart::Add(const std::string& key, std::string (ProgramCodePart::*member)(const TextCommand&))
{
    m_controller->AddText(key, [this, member](const TextCommand& c) { return (this->*member)(c); });
}

std::string ProgramCodePart::AnswerSignature(const TextCommand&)
{
    char hex[9];
    // Eight upper-case hex digits with leading zeros, and hex holds those plus the terminator; a
    // signature of 0x1A answers "GP 0000001A".
    std::snprintf(hex, sizeof hex, "%08X", unsigned(m_controller->settings().signature));
    return std::string("GP ") + hex;
}

std::string ProgramCodePart::ReadValue(const TextCommand& c)
{
    if (m_controller->settings().displayTerminal)
        return TextCommand::Rejected(kInvalidCommand); // a display terminal holds no codes
    auto ref = ParseCodeRef(c.text());
    // A read takes nothing after the code, so any trailing text makes the command malformed.
    if (!ref || ref->valueAt != std::string::npos)
        return TextCommand::Rejected(kInvalidCommand);
    // Values are kept per arm of the addressed line, and an absent value is reported as an unused
    // code.
    auto value = m_controller->store().Get(ref->directory, c.arm(), ref->code);
    if (!value)
        return TextCommand::Rejected(kCodeNotUsed);
    return c.Answer(*value);
}

std::string ProgramCodePart::WriteValue(const TextCommand& c)
{
    if (m_controller->settings().displayTerminal)
        return TextCommand::Rejected(kInvalidCommand);
    auto ref = ParseCodeRef(c.text());
    if (!ref || ref->valueAt == std::string::npos)
        return TextCommand::Rejected(kInvalidCommand);
    // Checked after parsing, so a malformed write is refused as invalid even on a locked
    // controller.
    if (m_controller->settings().locked)
        return TextCommand::Rejected(kMustBeInProgramMode);
    std::string stored;
    const auto result =
        m_controller->store().Set(ref->directory, c.arm(), ref->code, c.text().substr(ref->valueAt), &stored);
    if (result != ValueStore::Result::Ok)
        return TextCommand::Rejected(RejectionOf(result));
    // Program mode starts only once the store has taken the value.
    m_controller->SetProgramMode(true);
    // The echo carries the value as kept, so the program sees what a read would give.
    return c.text().substr(0, ref->valueAt) + stored;
}

std::string ProgramCodePart::ReadLevel(const TextCommand& c)
{
    if (m_controller->settings().displayTerminal)
        return TextCommand::Rejected(kInvalidCommand);
    auto ref = ParseCodeRef(c.text());
    if (!ref || ref->valueAt != std::string::npos)
        return TextCommand::Rejected(kInvalidCommand);
    // Levels take no arm, so all arms of the controller share one level per directory and code.
    auto level = m_controller->store().Level(ref->directory, ref->code);
    if (!level)
        return TextCommand::Rejected(kCodeNotUsed);
    return c.Answer(std::to_string(*level));
}

std::string ProgramCodePart::WriteLevel(const TextCommand& c)
{
    if (m_controller->settings().displayTerminal)
        return TextCommand::Rejected(kInvalidCommand);
    auto ref = ParseCodeRef(c.text());
    if (!ref || ref->valueAt == std::string::npos)
        return TextCommand::Rejected(kInvalidCommand);
    if (m_controller->settings().locked)
        return TextCommand::Rejected(kMustBeInProgramMode);
    const std::string text = c.text().substr(ref->valueAt);
    int level = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (ec != std::errc() || end != text.data() + text.size())
        level = 0; // not a level: out of range
    const auto result = m_controller->store().SetLevel(ref->directory, ref->code, level);
    if (result != ValueStore::Result::Ok)
        return TextCommand::Rejected(RejectionOf(result));
    m_controller->SetProgramMode(true);
    return c.Echo();
}

// Accepted in every state, including on a display terminal or when the controller is already out
// of program mode.
std::string ProgramCodePart::LeaveProgramMode(const TextCommand& c)
{
    m_controller->SetProgramMode(false);
    return c.Echo();
}

} // namespace velquist::sim
