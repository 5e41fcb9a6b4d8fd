/*
 * Keeps the controllers that share one line, indexed by address, and routes each parsed frame to
 * the one that serves it. AddController checks every address before taking ownership, so a refused
 * controller leaves the address table as it was. Answer finds the controller and the arm for the
 * frame's address. A Minicomputer frame whose payload starts with "SV " goes down the binary path;
 * every other frame goes down the text path. Each path builds its reply in the protocol the frame
 * came in.
 */
#include "Line.h"

#include "BinaryEscape.h"
#include "FrameBuilder.h"

#include <algorithm>
#include <string_view>

namespace velquist::sim {

namespace {

// True only for a Minicomputer frame whose payload begins with the three bytes "SV "; a Terminal
// frame with the same start is handled as text.
bool IsBinary(const Frame& frame)
{
    static constexpr std::string_view kBinaryStart = "SV ";
    return frame.protocol == LineProtocol::Minicomputer && frame.payload.size() >= kBinaryStart.size() &&
           std::equal(kBinaryStart.begin(), kBinaryStart.end(), frame.payload.begin());
}

} // namespace

Line::Line() = default;

bool Line::AddController(const ControllerSettings& settings, std::string& error)
{
    if (settings.addresses.empty()) {
        error = "a controller needs at least one address";
        return false;
    }
    if (settings.addresses.size() > std::size_t(ValueStore::kArms)) {
        error = "a controller has at most " + std::to_string(ValueStore::kArms) + " arms, one address each";
        return false;
    }
    // Addresses seen so far in this call, so one controller listing an address twice is caught;
    // index 0 is never set because addresses below 1 are refused first.
    std::array<bool, 100> mine{};
    for (int a : settings.addresses) {
        if (a < 1 || a > 99) {
            error = "address " + std::to_string(a) + " is out of range (1..99)";
            return false;
        }
        if (mine[a]) {
            error = "address " + std::to_string(a) + " is given to two arms of one controller";
            return false;
        }
        if (m_byAddress[a]) {
            error = "address " + std::to_string(a) + " is already served by another controller";
            return false;
        }
        mine[a] = true;
    }
    // The table is filled only after every address has passed, so a failure partway through leaves
    // no half-registered controller.
    m_controllers.push_back(std::make_unique<Controller>(settings));
    for (int a : settings.addresses)
        m_byAddress[a] = m_controllers.back().get();
    return true;
}

Controller* Line::ControllerAt(int address) const
{
    // Address 0 is never in the table; the first controller, in the order they were added, whose
    // answersMasterDisplay is true answers there.
    if (address == 0) {
        // The remote display's address: the controller in remote display mode answers there.
        for (const auto& c : m_controllers)
            if (c->answersMasterDisplay())
                return c.get();
        return nullptr;
    }
    // A negative or too large address gives null instead of indexing outside the 100-entry table.
    return address >= 0 && address < int(m_byAddress.size()) ? m_byAddress[address] : nullptr;
}

std::vector<Controller*> Line::Controllers() const
{
    std::vector<Controller*> all;
    for (const auto& c : m_controllers)
        all.push_back(c.get());
    return all;
}

bool Line::AnyInProgramMode() const
{
    return std::any_of(m_controllers.begin(), m_controllers.end(), [](const auto& c) { return c->inProgramMode(); });
}

std::optional<std::vector<std::uint8_t>> Line::Answer(const Frame& frame)
{
    Controller* c = ControllerAt(frame.address);
    if (!frame.checkOk || !c) // a device ignores a corrupted frame and others' frames
        return std::nullopt;
    const int arm = c->ArmOf(frame.address);
    return IsBinary(frame) ? AnswerBinary(*c, frame, arm) : AnswerText(*c, frame, arm);
}

std::vector<std::uint8_t> Line::AnswerBinary(Controller& c, const Frame& frame, int arm)
{
    // The escaped payload is undone before parsing, so the request is built from the raw bytes
    // together with the arm and address.
    const auto payload = BinaryEscape::Unescape(frame.payload);
    const auto request = BinaryRequest::FromPayload(payload, arm, frame.address);
    return FrameBuilder::MinicomputerBinary(frame.address, request.ReplyPayload(c.Handle(request)));
}

std::vector<std::uint8_t> Line::AnswerText(Controller& c, const Frame& frame, int arm)
{
    const TextCommand command(std::string(frame.payload.begin(), frame.payload.end()), arm, frame.address);
    const std::string reply = c.Handle(command);
    // The reply frame is addressed back to the frame's own address, in the same protocol the
    // command used.
    auto bytes = frame.protocol == LineProtocol::Terminal ? FrameBuilder::Terminal(frame.address, reply)
                                                          : FrameBuilder::MinicomputerText(frame.address, reply);
    // A printout ("PT") follows its reply on the line, unframed.
    const std::string printout = c.TakePrintout();
    // TakePrintout is called after Handle, so a printout the command produced goes out raw right
    // behind the framed reply.
    bytes.insert(bytes.end(), printout.begin(), printout.end());
    return bytes;
}

} // namespace velquist::sim
