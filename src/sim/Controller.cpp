#include "Controller.h"

#include "bytes/ByteReader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace velquist::sim {

namespace {

// Device error numbers of the text rejections used here.
constexpr int kInvalidCommand = 0;
constexpr int kCodeNotUsed = 14;
constexpr int kMustBeInProgramMode = 24;
constexpr int kMinicomputerRequired = 90;

// Binary test functions: 7E echoes its data, 7D answers with the status word it is given.
constexpr std::uint8_t kEchoFunction = 0x7E;
constexpr std::uint8_t kStatusFunction = 0x7D;

// "PV <dir> <code>" / "PC <dir> <code> <value>": the directory, the code number and where
// the value starts (npos when nothing follows the code).
struct CodeRef {
    std::string directory;
    int code = 0;
    std::size_t valueAt = std::string::npos;
};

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
    const std::size_t codeEnd = std::min(text.find(' ', codeAt), text.size());
    CodeRef ref;
    ref.directory = text.substr(dirAt, dirEnd - dirAt);
    const char* first = text.data() + codeAt;
    const char* last = text.data() + codeEnd;
    auto [end, ec] = std::from_chars(first, last, ref.code);
    if (ec != std::errc() || end != last || ref.code < 0)
        return std::nullopt;
    if (codeEnd < text.size())
        ref.valueAt = codeEnd + 1; // the value is everything after the blank
    return ref;
}

} // namespace

Controller::Controller(ControllerSettings settings) : m_settings(std::move(settings))
{
    AddText("GP", &Controller::AnswerSignature);
    AddText("PV", &Controller::ReadValue);
    AddText("PC", &Controller::WriteValue);
    AddText("LO", &Controller::LeaveProgramMode);
    AddText("SV", &Controller::RequireMinicomputer);
    AddBinary(kEchoFunction, &Controller::EchoData);
    AddBinary(kStatusFunction, &Controller::AnswerRequestedStatus);
}

int Controller::ArmOf(int address) const
{
    const auto& a = m_settings.addresses;
    auto it = std::find(a.begin(), a.end(), address);
    return it == a.end() ? -1 : int(it - a.begin());
}

std::string Controller::Handle(const TextCommand& command)
{
    auto it = m_text.find(std::string(command.key()));
    if (it == m_text.end())
        return TextCommand::Rejected(kInvalidCommand);
    return it->second(command);
}

BinaryReply Controller::Handle(const BinaryRequest& request)
{
    auto it = m_binary.find(request.function());
    if (!request.complete() || it == m_binary.end())
        return BinaryReply{kStatusBadMessageFormat, {}};
    return it->second(request);
}

std::string Controller::AnswerSignature(const TextCommand&)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", unsigned(m_settings.signature));
    return std::string("GP ") + hex;
}

std::string Controller::ReadValue(const TextCommand& c)
{
    if (m_settings.displayTerminal)
        return TextCommand::Rejected(kInvalidCommand); // a display terminal holds no codes
    auto ref = ParseCodeRef(c.text());
    if (!ref || ref->valueAt != std::string::npos)
        return TextCommand::Rejected(kInvalidCommand);
    auto value = m_values.Get(ref->directory, ref->code);
    if (!value)
        return TextCommand::Rejected(kCodeNotUsed);
    return c.Answer(*value);
}

std::string Controller::WriteValue(const TextCommand& c)
{
    if (m_settings.displayTerminal)
        return TextCommand::Rejected(kInvalidCommand);
    auto ref = ParseCodeRef(c.text());
    if (!ref || ref->valueAt == std::string::npos)
        return TextCommand::Rejected(kInvalidCommand);
    if (m_settings.locked)
        return TextCommand::Rejected(kMustBeInProgramMode);
    if (!m_values.Set(ref->directory, ref->code, c.text().substr(ref->valueAt)))
        return TextCommand::Rejected(kCodeNotUsed);
    return c.Echo();
}

std::string Controller::LeaveProgramMode(const TextCommand& c)
{
    return c.Echo();
}

std::string Controller::RequireMinicomputer(const TextCommand&)
{
    // Binary requests only travel in Minicomputer frames.
    return TextCommand::Rejected(kMinicomputerRequired);
}

BinaryReply Controller::EchoData(const BinaryRequest& r)
{
    return BinaryReply{kStatusOk, r.data()};
}

BinaryReply Controller::AnswerRequestedStatus(const BinaryRequest& r)
{
    ByteReader in(r.data());
    std::uint16_t status = 0;
    if (!in.u16be(status))
        return BinaryReply{kStatusBadMessageFormat, {}};
    return BinaryReply{status, {}};
}

} // namespace velquist::sim
