#include "Controller.h"

#include "Directories.h"
#include "ItemCatalogue.h"

#include "bytes/ByteReader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace velquist::sim {

namespace {

// Device error numbers of the text rejections used here.
constexpr int kInvalidCommand = 0;
constexpr int kValueOutOfRange = 3;
constexpr int kOperationNotAllowed = 6;
constexpr int kCodeNotUsed = 14;
constexpr int kMustBeInProgramMode = 24;
constexpr int kMinicomputerRequired = 90;

// Binary test functions: 7E echoes its data, 7D answers with the status word it is given.
constexpr std::uint16_t kEchoFunction = 0x7E;
constexpr std::uint16_t kStatusFunction = 0x7D;
// Definitions: 04 14 a data item of the catalogue, 04 15 a program code of a directory.
constexpr std::uint16_t kItemDefinition = 0x0414;
constexpr std::uint16_t kCodeDefinition = 0x0415;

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

int RejectionOf(ValueStore::Result result)
{
    switch (result) {
    case ValueStore::Result::CodeNotUsed: return kCodeNotUsed;
    case ValueStore::Result::OutOfRange: return kValueOutOfRange;
    case ValueStore::Result::NotAllowed: return kOperationNotAllowed;
    default: return kInvalidCommand;
    }
}

BinaryReply DefinitionReply(const Definition* d)
{
    return d ? BinaryReply{kStatusOk, d->ReplyData()} : BinaryReply{kStatusCodeNotUsed, {}};
}

} // namespace

Controller::Controller(ControllerSettings settings)
    : m_settings(std::move(settings)), m_store(m_settings.addresses)
{
    AddText("GP", &Controller::AnswerSignature);
    AddText("PV", &Controller::ReadValue);
    AddText("PC", &Controller::WriteValue);
    AddText("XV", &Controller::ReadLevel);
    AddText("XC", &Controller::WriteLevel);
    AddText("LO", &Controller::LeaveProgramMode);
    AddText("SV", &Controller::RequireMinicomputer);
    AddBinary(kEchoFunction, &Controller::EchoData);
    AddBinary(kStatusFunction, &Controller::AnswerRequestedStatus);
    AddBinary(kItemDefinition, &Controller::DescribeItem);
    AddBinary(kCodeDefinition, &Controller::DescribeCode);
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
    auto value = m_store.Get(ref->directory, c.arm(), ref->code);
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
    std::string stored;
    const auto result = m_store.Set(ref->directory, c.arm(), ref->code, c.text().substr(ref->valueAt), &stored);
    if (result != ValueStore::Result::Ok)
        return TextCommand::Rejected(RejectionOf(result));
    m_programMode = true;
    // The echo carries the value as kept, so the program sees what a read would give.
    return c.text().substr(0, ref->valueAt) + stored;
}

std::string Controller::ReadLevel(const TextCommand& c)
{
    if (m_settings.displayTerminal)
        return TextCommand::Rejected(kInvalidCommand);
    auto ref = ParseCodeRef(c.text());
    if (!ref || ref->valueAt != std::string::npos)
        return TextCommand::Rejected(kInvalidCommand);
    auto level = m_store.Level(ref->directory, ref->code);
    if (!level)
        return TextCommand::Rejected(kCodeNotUsed);
    return c.Answer(std::to_string(*level));
}

std::string Controller::WriteLevel(const TextCommand& c)
{
    if (m_settings.displayTerminal)
        return TextCommand::Rejected(kInvalidCommand);
    auto ref = ParseCodeRef(c.text());
    if (!ref || ref->valueAt == std::string::npos)
        return TextCommand::Rejected(kInvalidCommand);
    if (m_settings.locked)
        return TextCommand::Rejected(kMustBeInProgramMode);
    const std::string text = c.text().substr(ref->valueAt);
    int level = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (ec != std::errc() || end != text.data() + text.size())
        level = 0; // not a level: out of range
    const auto result = m_store.SetLevel(ref->directory, ref->code, level);
    if (result != ValueStore::Result::Ok)
        return TextCommand::Rejected(RejectionOf(result));
    m_programMode = true;
    return c.Echo();
}

std::string Controller::LeaveProgramMode(const TextCommand& c)
{
    m_programMode = false;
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

BinaryReply Controller::DescribeItem(const BinaryRequest& r)
{
    // hundreds (u16), group (u16), item within the hundred (u16), all most significant first
    ByteReader in(r.data());
    std::uint16_t hundreds = 0, group = 0, item = 0;
    in.u16be(hundreds);
    in.u16be(group);
    in.u16be(item);
    if (!in.ok())
        return BinaryReply{kStatusBadMessageFormat, {}};
    if (hundreds > 9 || item > 99)
        return DefinitionReply(nullptr);
    return DefinitionReply(ItemCatalogue::Instance().Find(group, hundreds * 100 + item));
}

BinaryReply Controller::DescribeCode(const BinaryRequest& r)
{
    // directory type (u16), three unused bytes, section mod 10 (u8), code within (u16)
    ByteReader in(r.data());
    std::uint16_t type = 0, code = 0;
    std::uint8_t section = 0;
    in.u16be(type);
    in.skip(3);
    in.u8(section);
    in.u16be(code);
    if (!in.ok())
        return BinaryReply{kStatusBadMessageFormat, {}};
    if (section > 9 || code > 99)
        return DefinitionReply(nullptr);
    return DefinitionReply(Directories::Instance().Find(type, section * 100 + code));
}

} // namespace velquist::sim
