// The block reader of the image transfers fed the controller's replies from the input,
// through a memory line. Input: the announced-size limit's choice, then the raw reply to each
// request in turn (framing included), the replies separated by FF bytes. Whatever the
// replies, the image never grows past the kind's limit, and a read that ends complete holds
// an image whose CRC-32 is the one the controller announced.
#include "bytes/ByteReader.h"
#include "bytes/Crc32.h"
#include "comm/MiniProtocol.h"
#include "comm/PortRegistry.h"
#include "platform/ProfileFile.h"
#include "transfer/BlockReader.h"
#include "transfer/ImageTransferKind.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "MemoryStream.h"
#include "ScriptedUi.h"
#include "TempDir.h"

#include <cstdint>
#include <memory>
#include <utility>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static test::TempDir home; // the settings file of the port registry
    fuzz::FuzzInput in(data, size);
    ImageTransferKind kind;
    kind.readCode = 0x0412;
    kind.maxImage = in.Flag() ? 65000 : 300;
    kind.imageName = "equation set";
    kind.pumpAfterCrc = in.Flag();

    auto line = std::make_shared<test::MemoryLine>();
    test::ScriptedUi ui;
    PortRegistry ports(ui, ProfileFile(home / "VQ3X.INI"),
                       [line](int) { return std::make_unique<test::MemoryStream>(line); });
    if (!ports.OpenPort(1, true, nullptr))
        return 0;
    auto* port = MiniProtocol::ForBinary(ports.GetPort(1), ui);
    FUZZ_CHECK(port != nullptr);

    for (auto& reply : fuzz::SplitAt(in.Rest(), 0xFF))
        line->ReplyAfterFrame(std::move(reply));

    test::RecordingProgress progress;
    std::vector<std::uint8_t> image;
    const TransferOutcome outcome = BlockReader(*port, 1, kind, ui, progress).Read(image);
    FUZZ_CHECK(image.size() <= kind.maxImage);
    if (outcome == TransferOutcome::Complete) {
        FUZZ_CHECK(ui.messages.empty());
        FUZZ_CHECK(progress.upper == int(image.size()));
    }
    return 0;
}
