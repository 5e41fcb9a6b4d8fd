// The controller's equation image service: "SV " 04 12 reads the stored image in blocks,
// "SV " 04 13 writes one (initiate, header with its total size, records, constants) and
// "SV " 00 + CRC-32 ends the write; a wrong CRC gets status 8006 and changes nothing.
#include "Controller.h"
#include "ImageKinds.h"
#include "ImagePart.h"
#include "Line.h"
#include "StateFile.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "bytes/Crc32.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Hands the payload straight to the controller as a BinaryRequest, with no framing or escaping.
BinaryReply Send(Controller& c, const Bytes& payload) { return c.Handle(BinaryRequest::FromPayload(payload, 0, 1)); }

// Packet({0x04, 0x13}, data) gives "SV " 04 13 followed by data.
Bytes Packet(const Bytes& head, const Bytes& data = {})
{
    ByteWriter w;
    w.chars("SV ");
    w.bytes(head);
    w.bytes(data);
    return w.take();
}

// A one-line set as the program builds it: header, one record, end record, constants, 00.
Bytes SampleImage()
{
    ByteWriter w;
    w.text("EQUATIONS", 20);
    w.u8(1);
    w.u8(0x05);
    // The header's total is the whole image length, with the text taking 20 bytes. The 30 header
    // bytes, two 50-byte records, 10 constant bytes and the closing 00 make 141. It sits at bytes
    // 22 and 23, where the fresh-image test reads it too.
    w.u16be(30 + 100 + 10 + 1);
    w.u16be(1);
    w.u16be(500);
    w.u16be(0);
    Bytes record(50, 0);
    record[1] = record[3] = 1;
    record[4] = 1;
    record[5] = 0x19;
    w.bytes(record);
    // The second record, all zeros, is the end record.
    w.bytes(Bytes(50, 0));
    w.u16be(0x0019); // integer table of two
    w.u16be(2);
    w.u8(1);
    w.u8(0);
    w.bytes(Bytes(4, 0));
    // The closing 00 belongs to the image and its CRC, but no write packet carries it as data; it
    // arrives as the final packet's 00 function byte.
    w.u8(0);
    return w.take();
}

Bytes Crc(const Bytes& image)
{
    ByteWriter w;
    w.u32be(Crc32Compute(image.data(), image.size()));
    return w.take();
}

// The packets of a write of `image`, the final one carrying `crc`.
std::vector<Bytes> WritePackets(const Bytes& image, const Bytes& crc)
{
    // An initiate packet with no data opens the write.
    std::vector<Bytes> packets{Packet({0x04, 0x13})};
    ByteWriter header;
    // The header packet holds a 16-bit zero, the total as a 16-bit word and the image's first 30
    // bytes; std::uint16_t caps the total at 65535.
    header.u16be(0);
    header.u16be(std::uint16_t(image.size()));
    header.bytes(std::span(image).first(30));
    packets.push_back(Packet({0x04, 0x13}, header.take()));
    // The line record and the end record, then the constants up to the final 00.
    const auto at = [&](std::size_t i) { return image.begin() + std::ptrdiff_t(i); };
    packets.push_back(Packet({0x04, 0x13}, Bytes(at(30), at(80))));
    packets.push_back(Packet({0x04, 0x13}, Bytes(at(80), at(130))));
    // Stops one byte short of the end, so for the 141-byte sample this carries bytes 130 to 139.
    // The missing 00 comes from the final packet's function byte.
    packets.push_back(Packet({0x04, 0x13}, Bytes(at(130), image.end() - 1)));
    // The final packet, "SV " 00 and four CRC bytes, ends the write.
    packets.push_back(Packet({0x00}, crc));
    return packets;
}

Bytes ReadBack(Controller& c)
{
    // Block 0 holds the stored image's size and CRC-32, each a big-endian 32-bit word.
    const BinaryReply head = Send(c, Packet({0x04, 0x12, 0, 0}));
    EXPECT_EQ(head.status, kStatusOk);
    ByteReader in(head.data);
    std::uint32_t size = 0, crc = 0;
    EXPECT_TRUE(in.u32be(size) && in.u32be(crc));
    Bytes image;
    // Blocks are numbered from 1 and appended until the size from block 0 is reached.
    for (std::uint8_t n = 1; image.size() < size; ++n) {
        const BinaryReply block = Send(c, Packet({0x04, 0x12, 0, n}));
        // A failed or empty block ends the loop; an empty one would otherwise never bring the
        // image up to size.
        if (block.status != kStatusOk || block.data.empty()) {
            ADD_FAILURE() << "block " << int(n);
            break;
        }
        image.insert(image.end(), block.data.begin(), block.data.end());
    }
    // The CRC from block 0 must match the bytes actually read.
    EXPECT_EQ(Crc32Compute(image.data(), image.size()), crc);
    return image;
}

} // namespace

TEST(EquationServiceTest, FreshControllerHoldsAnEmptySet)
{
    Controller c{ControllerSettings{}};
    const Bytes image = ReadBack(c);
    // A fresh controller holds ImageKinds::Equations().defaultImage: 85 bytes whose header total
    // at bytes 22 and 23 also reads 85.
    ASSERT_EQ(image.size(), 85u);
    EXPECT_EQ(image, ImageKinds::Equations().defaultImage);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 9), "EQUATIONS");
    EXPECT_EQ(image[22] << 8 | image[23], 85) << "the header's total";
}

TEST(EquationServiceTest, WriteIsKeptOnlyWithItsCrc)
{
    const Bytes image = SampleImage();
    struct Case {
        const char* what;
        Bytes crc;
        std::uint16_t finalStatus;
    } cases[] = {
        {"matching CRC", Crc(image), kStatusOk},
        {"wrong CRC", Bytes{1, 2, 3, 4}, kStatusBadCrc},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Controller c{ControllerSettings{}};
        const auto packets = WritePackets(image, k.crc);
        // Every packet but the last must be accepted whatever the CRC; only the final packet's
        // status shows whether the write is kept.
        for (std::size_t i = 0; i + 1 < packets.size(); ++i)
            EXPECT_EQ(Send(c, packets[i]).status, kStatusOk) << "packet " << i;
        EXPECT_EQ(Send(c, packets.back()).status, k.finalStatus);
        // A refused CRC must leave the default image in place, not a partly written one.
        EXPECT_EQ(ReadBack(c), k.finalStatus == kStatusOk ? image : ImageKinds::Equations().defaultImage);
    }
}

TEST(EquationServiceTest, WritesOutOfShapeAreRefused)
{
    const Bytes image = SampleImage();
    const auto packets = WritePackets(image, Crc(image));
    Controller c{ControllerSettings{}};
    // A header packet with no initiate before it is out of sequence.
    EXPECT_EQ(Send(c, packets[1]).status, kStatusOutOfSequence) << "a header before the initiate";

    // The final packet before the announced total is reached.
    EXPECT_EQ(Send(c, packets[0]).status, kStatusOk);
    EXPECT_EQ(Send(c, packets[1]).status, kStatusOk);
    // The header announced 141 bytes but only its own 30 arrived, so the final packet is refused.
    EXPECT_EQ(Send(c, packets.back()).status, kStatusBadMessageFormat);

    // A total larger than the controller's buffer.
    ByteWriter tooLarge;
    tooLarge.u16be(0);
    tooLarge.u16be(12001);
    tooLarge.bytes(Bytes(30, 0));
    EXPECT_EQ(Send(c, packets[0]).status, kStatusOk);
    // Each refusal drops the write, so every new attempt starts with packets[0]; a total of 12001
    // is refused at the header itself.
    EXPECT_EQ(Send(c, Packet({0x04, 0x13}, tooLarge.take())).status, kStatusBadMessageFormat);

    // More bytes than announced before the final packet.
    EXPECT_EQ(Send(c, packets[0]).status, kStatusOk);
    EXPECT_EQ(Send(c, packets[1]).status, kStatusOk);
    // 30 header bytes plus 200 exceed the 141 announced, so this packet is refused before any
    // final one.
    EXPECT_EQ(Send(c, Packet({0x04, 0x13}, Bytes(200, 7))).status, kStatusBadMessageFormat);
    // None of the refused writes changed the stored image.
    EXPECT_EQ(ReadBack(c), ImageKinds::Equations().defaultImage);

    // After the refusals a whole write goes through.
    for (const Bytes& p : packets)
        EXPECT_EQ(Send(c, p).status, kStatusOk);
    EXPECT_EQ(ReadBack(c), image);
}

TEST(EquationServiceTest, ImageIsKeptInTheStateFile)
{
    test::TempDir dir;
    const auto path = dir / "state.json";
    const Bytes image = SampleImage();
    std::string error;
    {
        // The scoped Line is a first run: it loads the state file, takes a complete write, sees
        // the change and saves. The Line after the block is a new run that must find the image in
        // the file.
        Line line;
        ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
        StateFile state(path);
        ASSERT_TRUE(state.Load(line, error)) << error;
        for (const Bytes& p : WritePackets(image, Crc(image)))
            ASSERT_EQ(Send(*line.ControllerAt(1), p).status, kStatusOk);
        // After the write, Changed must report a difference from what Load read.
        EXPECT_TRUE(state.Changed(line));
        ASSERT_TRUE(state.Save(line, error)) << error;
    }
    Line line;
    ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
    StateFile state(path);
    ASSERT_TRUE(state.Load(line, error)) << error;
    // The reloaded image must read back byte for byte, and its CRC from block 0 must match.
    EXPECT_EQ(ReadBack(*line.ControllerAt(1)), image);
}
