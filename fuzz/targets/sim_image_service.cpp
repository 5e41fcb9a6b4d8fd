// The simulator's equation image service fed request payloads from the input, separated by FF
// bytes ("SV " 04 13 writes, "SV " 00 finals, "SV " 04 12 reads, anything else). Whatever comes,
// the image the controller keeps never exceeds its buffer and always matches the CRC-32 it
// announces, so a read gives back exactly the image it announced.
#include "Controller.h"
#include "ImageKinds.h"

#include "bytes/ByteReader.h"
#include "bytes/Crc32.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <cstdint>

using namespace velquist;
using namespace velquist::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    Controller controller{ControllerSettings{}};
    const auto rest = in.Rest();
    for (std::size_t start = 0; start < rest.size();) {
        std::size_t end = start;
        while (end < rest.size() && rest[end] != 0xFF)
            ++end;
        controller.Handle(BinaryRequest::FromPayload(rest.subspan(start, end - start), 0, 1));
        start = end + 1;
    }

    // Block 0 announces the kept image; the blocks give it back whole.
    const std::vector<std::uint8_t> blockZero{'S', 'V', ' ', 0x04, 0x12, 0, 0};
    const BinaryReply head = controller.Handle(BinaryRequest::FromPayload(blockZero, 0, 1));
    FUZZ_CHECK(head.status == kStatusOk);
    ByteReader announced(head.data);
    std::uint32_t length = 0, crc = 0;
    FUZZ_CHECK(announced.u32be(length) && announced.u32be(crc));
    FUZZ_CHECK(length <= ImageKinds::Equations().maxImage);
    std::vector<std::uint8_t> image;
    for (std::uint8_t block = 1; image.size() < length; ++block) {
        const std::vector<std::uint8_t> request{'S', 'V', ' ', 0x04, 0x12, 0, block};
        const BinaryReply reply = controller.Handle(BinaryRequest::FromPayload(request, 0, 1));
        FUZZ_CHECK(reply.status == kStatusOk && !reply.data.empty());
        image.insert(image.end(), reply.data.begin(), reply.data.end());
    }
    FUZZ_CHECK(image.size() == length);
    FUZZ_CHECK(Crc32Compute(image.data(), image.size()) == crc);
    return 0;
}
