#include "LineTestPart.h"

#include "Controller.h"

#include "bytes/ByteReader.h"

namespace velquist::sim {

namespace {

constexpr int kMinicomputerRequired = 90;
// Binary test functions: 7E echoes its data, 7D answers with the status word it is given.
constexpr std::uint16_t kEchoFunction = 0x7E;
constexpr std::uint16_t kStatusFunction = 0x7D;

} // namespace

void LineTestPart::Register(Controller& controller)
{
    controller.AddText("SV", [this](const TextCommand& c) { return RequireMinicomputer(c); });
    controller.AddBinary(kEchoFunction, [this](const BinaryRequest& r) { return EchoData(r); });
    controller.AddBinary(kStatusFunction, [this](const BinaryRequest& r) { return AnswerRequestedStatus(r); });
}

std::string LineTestPart::RequireMinicomputer(const TextCommand&)
{
    // Binary requests only travel in Minicomputer frames.
    return TextCommand::Rejected(kMinicomputerRequired);
}

BinaryReply LineTestPart::EchoData(const BinaryRequest& r) { return BinaryReply{kStatusOk, r.data()}; }

BinaryReply LineTestPart::AnswerRequestedStatus(const BinaryRequest& r)
{
    ByteReader in(r.data());
    std::uint16_t status = 0;
    if (!in.u16be(status))
        return BinaryReply{kStatusBadMessageFormat, {}};
    return BinaryReply{status, {}};
}

} // namespace velquist::sim
