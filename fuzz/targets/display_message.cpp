// Replies of a controller in display mode, as a companion display program reads them. Input:
// which request was sent (a display refresh or a key press), then the reply text. A reply
// that is taken holds 1..4 lines of one width (1..40) without control characters and is
// exactly what its counts announce.
#include "retrieval/DisplayMessage.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <cstdint>
#include <string>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    const auto& keys = DisplayMessage::Keys();
    const std::size_t pick = in.Pick(int(keys.size()) + 1);
    const std::string request = pick == 0 ? DisplayMessage::kRefresh : DisplayMessage::KeyRequest(keys[pick - 1]);
    const auto rest = in.Rest();
    const std::string reply(rest.begin(), rest.end());

    const auto lines = DisplayMessage::ParseDisplay(reply, request);
    if (!lines)
        return 0;
    FUZZ_CHECK(!lines->empty() && lines->size() <= std::size_t(DisplayMessage::kMaxLines));
    const std::size_t width = lines->front().size();
    FUZZ_CHECK(width >= 1 && width <= std::size_t(DisplayMessage::kMaxWidth));
    for (const std::string& line : *lines) {
        FUZZ_CHECK(line.size() == width);
        for (char c : line)
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
    }
    FUZZ_CHECK(request + " " + DisplayMessage::FormatDisplay(*lines, int(width)) == reply);
    return 0;
}
