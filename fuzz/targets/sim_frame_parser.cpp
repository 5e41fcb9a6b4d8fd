// The simulator's frame parser, as a controller reads its line. Input: an address, a text up
// to a NUL byte, then line bytes. Feeding the bytes at once or one by one gives the same
// frames, none longer than the parser's limit; and every frame the simulator builds around
// the text (where the text leaves the framing bytes out) reads back as exactly that text.
#include "BinaryEscape.h"
#include "FrameBuilder.h"
#include "FrameParser.h"
#include "LineProtocol.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <algorithm>
#include <cstdint>

using namespace velquist;
using namespace velquist::sim;

namespace {

bool Contains(const std::string& s, unsigned char b) { return s.find(char(b)) != std::string::npos; }

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The one frame `bytes` hold.
Frame Single(std::span<const std::uint8_t> bytes)
{
    const auto frames = FrameParser().Feed(bytes);
    FUZZ_CHECK(frames.size() == 1);
    return frames.front();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    const int address = in.Pick(100);
    const std::string text = in.Piece(0);
    const auto line = in.Rest();

    FrameParser whole, single;
    const auto frames = whole.Feed(line);
    std::vector<Frame> oneByOne;
    for (std::uint8_t b : line)
        if (auto f = single.Feed(b))
            oneByOne.push_back(std::move(*f));
    FUZZ_CHECK(frames.size() == oneByOne.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        FUZZ_CHECK(f.raw == oneByOne[i].raw);
        FUZZ_CHECK(f.raw.size() <= FrameParser::kMaxFrame + 3);
        FUZZ_CHECK(f.payload.size() < f.raw.size());
        FUZZ_CHECK(f.address >= 0 && f.address <= 99);
        FUZZ_CHECK(std::search(f.raw.begin(), f.raw.end(), f.payload.begin(), f.payload.end()) != f.raw.end());
    }

    if (text.size() + 8 > FrameParser::kMaxFrame)
        return 0;
    if (!Contains(text, kLf) && !Contains(text, kStx)) {
        const Frame f = Single(FrameBuilder::Terminal(address, text));
        FUZZ_CHECK(f.protocol == LineProtocol::Terminal && f.address == address && f.payload == Bytes(text));
    }
    if (!Contains(text, kEtx) && !Contains(text, kStx)) {
        const Frame f = Single(FrameBuilder::MinicomputerText(address, text));
        FUZZ_CHECK(f.protocol == LineProtocol::Minicomputer && f.address == address && f.checkOk);
        FUZZ_CHECK(f.payload == Bytes(text));
    }
    if (text.size() * 2 + 8 <= FrameParser::kMaxFrame) {
        const Frame f = Single(FrameBuilder::MinicomputerBinary(address, Bytes(text)));
        FUZZ_CHECK(f.checkOk && f.address == address);
        FUZZ_CHECK(BinaryEscape::Unescape(f.payload) == Bytes(text));
    }
    return 0;
}
