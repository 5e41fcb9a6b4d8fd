// The controller's side of the image transfers, with made-up kinds: reads in slices after a
// block 0 with size and CRC-32, writes checked against their CRC-32 (8006 when it does not
// match), and the image kept in the kind's section of the state file.
#include "Controller.h"
#include "ImagePart.h"
#include "Line.h"
#include "StateFile.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "bytes/Crc32.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

using namespace velquist;
using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Read 04 F0, write 04 F1 with the size in the first block; slices of 4 bytes.
ImageKind SampleKind()
{
    // Reads use 04 F0 and writes use 04 F1 with the size first. Images are at most 64 bytes and
    // are read in 4-byte slices, and each starts as the eight bytes "DEFAULT" plus 00.
    ImageKind kind;
    kind.name = "sample";
    kind.readFunction = 0x04F0;
    kind.writeFunction = 0x04F1;
    kind.lengthFirst = true;
    kind.sliceSize = 4;
    kind.maxImage = 64;
    kind.defaultImage = {'D', 'E', 'F', 'A', 'U', 'L', 'T', 0};
    return kind;
}

// Write blocks 04 F3 that carry only image bytes; the final packet "SV " 00 + CRC.
ImageKind FinalPacketKind()
{
    // A copy of the sample kind with its own functions 04 F2 and 04 F3, no size at the start of a
    // write, and final function 00.
    ImageKind kind = SampleKind();
    kind.name = "packets";
    kind.readFunction = 0x04F2;
    kind.writeFunction = 0x04F3;
    kind.lengthFirst = false;
    kind.finalFunction = 0x00;
    return kind;
}

Bytes Request(std::uint16_t function, const Bytes& body)
{
    Bytes request{'S', 'V', ' '};
    // Functions above 0xFF take two bytes, high byte first, so 0x04F0 gives 04 F0; 0x00 gives the
    // single 00 byte of a final packet.
    if (function > 0xFF)
        request.push_back(std::uint8_t(function >> 8));
    request.push_back(std::uint8_t(function));
    request.insert(request.end(), body.begin(), body.end());
    return request;
}

BinaryReply Send(Controller& c, std::uint16_t function, const Bytes& body)
{
    return c.Handle(BinaryRequest::FromPayload(Request(function, body), 0, 1));
}

Bytes Block(std::uint16_t n)
{
    ByteWriter w;
    // The block number as a big-endian 16-bit word; block 0 asks for the size and CRC.
    w.u16be(n);
    return w.take();
}

Bytes Crc(const Bytes& image)
{
    ByteWriter w;
    w.u32be(Crc32Compute(image.data(), image.size()));
    return w.take();
}

// The image read as the program reads it: block 0, then slices until the size is reached.
Bytes ReadImage(Controller& c, std::uint16_t function)
{
    const BinaryReply head = Send(c, function, Block(0));
    EXPECT_EQ(head.status, kStatusOk);
    ByteReader in(head.data);
    std::uint32_t size = 0, crc = 0;
    EXPECT_TRUE(in.u32be(size) && in.u32be(crc));
    Bytes image;
    // Slices are appended from block 1 until the size from block 0 is reached; a failed or empty
    // slice ends the loop so it cannot run forever.
    for (std::uint16_t n = 1; image.size() < size; ++n) {
        const BinaryReply slice = Send(c, function, Block(n));
        EXPECT_EQ(slice.status, kStatusOk);
        if (slice.status != kStatusOk || slice.data.empty())
            break;
        image.insert(image.end(), slice.data.begin(), slice.data.end());
    }
    EXPECT_EQ(Crc32Compute(image.data(), image.size()), crc);
    return image;
}

struct Sim {
    Sim()
    {
        // Both kinds go to one controller so the tests can show that a write to one leaves the
        // other alone. The raw pointers are taken before the unique_ptrs move, so a part's
        // revision can be read later.
        auto sample = std::make_unique<ImagePart>(SampleKind());
        auto packets = std::make_unique<ImagePart>(FinalPacketKind());
        samplePart = sample.get();
        packetsPart = packets.get();
        controller.AddPart(std::move(sample));
        controller.AddPart(std::move(packets));
    }
    Controller controller{ControllerSettings{}};
    ImagePart* samplePart;
    ImagePart* packetsPart;
};

} // namespace

TEST(ImagePartTest, ReadGivesSizeAndCrcThenSlices)
{
    Sim s;
    const BinaryReply head = Send(s.controller, 0x04F0, Block(0));
    ASSERT_EQ(head.status, kStatusOk);
    // Block 0 carries the size 8 as 00 00 00 08, then the CRC-32 of the default image.
    Bytes expected{0, 0, 0, 8};
    const Bytes crc = Crc(SampleKind().defaultImage);
    expected.insert(expected.end(), crc.begin(), crc.end());
    EXPECT_EQ(head.data, expected);
    EXPECT_EQ(Send(s.controller, 0x04F0, Block(1)).data, (Bytes{'D', 'E', 'F', 'A'}));
    EXPECT_EQ(Send(s.controller, 0x04F0, Block(2)).data, (Bytes{'U', 'L', 'T', 0}));
    // Eight bytes in 4-byte slices make two slices, so block 3 lies past the end.
    EXPECT_EQ(Send(s.controller, 0x04F0, Block(3)).status, kStatusBadMessageFormat) << "past the end";
    EXPECT_EQ(Send(s.controller, 0x04F0, {}).status, kStatusBadMessageFormat) << "no block number";
}

TEST(ImagePartTest, WriteIsKeptOnlyWhenItsCrcMatches)
{
    // The image holds bytes that are escaped on a line, but Handle receives them unescaped here.
    const Bytes image{1, 2, 3, 0x02, 0x03, 0x7F, 0x1B, 8, 9, 10};
    struct Case {
        const char* what;
        Bytes crc;
        std::uint16_t lastStatus;
        bool kept;
    } cases[] = {
        {"matching CRC", Crc(image), kStatusOk, true},
        {"damaged CRC", Bytes{0xDE, 0xAD, 0xBE, 0xEF}, kStatusBadCrc, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim s;
        // The size, then the image in three blocks, the CRC split over the last two.
        ByteWriter first;
        // The size, the image and the CRC form one stream whatever the block edges; this block
        // holds the size 10 and the first 4 image bytes.
        first.u32be(std::uint32_t(image.size()));
        first.bytes(std::span(image).first(4));
        Bytes second(image.begin() + 4, image.end());
        // The second block carries the last 6 image bytes and the first CRC byte, and the third
        // the other three. The write is complete once 4 + 10 + 4 bytes have arrived.
        second.insert(second.end(), c.crc.begin(), c.crc.begin() + 1);
        const Bytes third(c.crc.begin() + 1, c.crc.end());
        EXPECT_EQ(Send(s.controller, 0x04F1, first.take()).status, kStatusOk);
        EXPECT_EQ(Send(s.controller, 0x04F1, second).status, kStatusOk);
        EXPECT_EQ(Send(s.controller, 0x04F1, third).status, c.lastStatus);
        EXPECT_EQ(ReadImage(s.controller, 0x04F0), c.kept ? image : SampleKind().defaultImage);
        // revision counts kept writes: 1 after the matching CRC, still 0 after the damaged one.
        EXPECT_EQ(s.samplePart->revision(), c.kept ? 1u : 0u);
    }
}

TEST(ImagePartTest, FinalPacketEndsTheImageAndCarriesItsCrc)
{
    Sim s;
    const Bytes lines{'A', 'B', 'C', 'D', 'E'};
    Bytes image = lines;
    image.push_back(0); // the final packet's 00 belongs to the image
    EXPECT_EQ(Send(s.controller, 0x04F3, Bytes(lines.begin(), lines.begin() + 2)).status, kStatusOk);
    EXPECT_EQ(Send(s.controller, 0x04F3, Bytes(lines.begin() + 2, lines.end())).status, kStatusOk);
    // "SV " 00 + CRC: the function byte 00 is the image's last byte.
    EXPECT_EQ(Send(s.controller, 0x00, Crc(image)).status, kStatusOk);
    // The image read back is the six bytes A to E and 00, sent as slices of 4 and 2.
    EXPECT_EQ(ReadImage(s.controller, 0x04F2), image);
    EXPECT_EQ(ReadImage(s.controller, 0x04F0), SampleKind().defaultImage) << "another kind is untouched";

    // A damaged one is refused and changes nothing; the next write starts afresh.
    EXPECT_EQ(Send(s.controller, 0x04F3, Bytes{'X'}).status, kStatusOk);
    // The damaged CRC drops the pending 'X' as well, so the stored image stays A to E and 00.
    EXPECT_EQ(Send(s.controller, 0x00, Bytes{1, 2, 3, 4}).status, kStatusBadCrc);
    EXPECT_EQ(ReadImage(s.controller, 0x04F2), image);
    // Two bytes after the 00 cannot hold a four-byte CRC.
    EXPECT_EQ(Send(s.controller, 0x00, Bytes{1, 2}).status, kStatusBadMessageFormat) << "no room for a CRC";
}

TEST(ImagePartTest, OversizedOrMalformedWritesAreRefusedAndForgotten)
{
    Sim s;
    ByteWriter tooLarge;
    tooLarge.u32be(65);
    // 65 is one past maxImage 64.
    EXPECT_EQ(Send(s.controller, 0x04F1, tooLarge.take()).status, kStatusBadMessageFormat);
    // Two bytes cannot hold the four-byte size.
    EXPECT_EQ(Send(s.controller, 0x04F1, Bytes{0, 0}).status, kStatusBadMessageFormat) << "no size";
    // Too many bytes after the announced size.
    ByteWriter overlong;
    overlong.u32be(1);
    overlong.bytes(Bytes{7, 0, 0, 0, 0, 0});
    // Size 1 leaves room for one image byte and four CRC bytes, five in all, but six follow.
    EXPECT_EQ(Send(s.controller, 0x04F1, overlong.take()).status, kStatusBadMessageFormat);
    // Without a size up front the limit applies to the bytes received, and 65 exceed 64.
    EXPECT_EQ(Send(s.controller, 0x04F3, Bytes(65, 1)).status, kStatusBadMessageFormat);
    EXPECT_EQ(ReadImage(s.controller, 0x04F0), SampleKind().defaultImage);

    // After the refusals a good write goes through.
    const Bytes image{42};
    ByteWriter good;
    good.u32be(1);
    good.bytes(image);
    good.bytes(Crc(image));
    // One block carries the whole write: size 1, the byte 42 and its CRC, nine bytes.
    EXPECT_EQ(Send(s.controller, 0x04F1, good.take()).status, kStatusOk);
    EXPECT_EQ(ReadImage(s.controller, 0x04F0), image);
}

TEST(ImagePartTest, ImageIsKeptInItsSectionOfTheStateFile)
{
    test::TempDir dir;
    const auto path = dir / "state.json";
    const Bytes image{0x00, 0xFF, 0x10, 0x7F};
    {
        Line line;
        std::string error;
        ASSERT_TRUE(line.AddController(ControllerSettings{{1, 2}}, error)) << error;
        // Both runs add the part before Load, and the second run reads the saved image back
        // through it.
        line.ControllerAt(1)->AddPart(std::make_unique<ImagePart>(SampleKind()));
        StateFile state(path);
        ASSERT_TRUE(state.Load(line, error)) << error;
        ByteWriter w;
        w.u32be(std::uint32_t(image.size()));
        w.bytes(image);
        // A single write block holds the size, the image and its CRC.
        w.bytes(Crc(image));
        ASSERT_EQ(Send(*line.ControllerAt(1), 0x04F1, w.take()).status, kStatusOk);
        EXPECT_TRUE(state.Changed(line));
        ASSERT_TRUE(state.Save(line, error)) << error;
    }
    Line line;
    std::string error;
    ASSERT_TRUE(line.AddController(ControllerSettings{{1, 2}}, error)) << error;
    line.ControllerAt(1)->AddPart(std::make_unique<ImagePart>(SampleKind()));
    StateFile state(path);
    ASSERT_TRUE(state.Load(line, error)) << error;
    EXPECT_EQ(ReadImage(*line.ControllerAt(1), 0x04F0), image);

    // The file is overwritten with a "sample" section whose image "0g" holds the non-hex 'g'; Load
    // must fail and name the section in its error.
    std::ofstream(path) << R"({"controllers": [{"addresses": [1, 2], "sample": {"image": "0g"}}]})";
    EXPECT_FALSE(state.Load(line, error));
    EXPECT_NE(error.find("\"sample\" image must be hex digits"), std::string::npos) << error;
}
