// The controller's translation service: "SV " 04 10 reads the stored image in blocks, "SV "
// 04 11 writes one (initiate; the length before the first bytes; the CRC-32 after the last),
// and the image is kept in its own section of the state file, beside the equation set.
#include "Controller.h"
#include "ImageKinds.h"
#include "Line.h"
#include "StateFile.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "bytes/Crc32.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace velquist;
using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

BinaryReply Send(Controller& c, const Bytes& payload) { return c.Handle(BinaryRequest::FromPayload(payload, 0, 1)); }

// Builds a write packet: "SV " and then 0x0411 big-endian, which gives the bytes 04 11, followed
// by any data. With no data it is the initiate message.
Bytes Packet(const Bytes& data = {})
{
    ByteWriter w;
    w.chars("SV ");
    w.u16be(0x0411);
    w.bytes(data);
    return w.take();
}

// A translation image: name, character set 4, one text, the rest empty.
Bytes SampleImage()
{
    ByteWriter w;
    w.text("Greek", 30);
    w.u16be(4);
    w.chars("\xD0\xF1\xE1");
    w.bytes(Bytes(4134 + 1, 0));
    return w.take();
}

// The blocks of a write as the program sends them: length first, CRC last.
std::vector<Bytes> WriteBlocks(const Bytes& image, std::uint32_t crc)
{
    // The first block is the empty initiate packet. The second carries the four-byte total length
    // and the first 400 image bytes.
    std::vector<Bytes> blocks{Packet()};
    ByteWriter first;
    first.u32be(std::uint32_t(image.size()));
    first.bytes(std::span(image).first(400));
    blocks.push_back(Packet(first.take()));
    // The rest goes in 500-byte slices from offset 400, and the slice that reaches the end gets
    // the CRC after it. For a 1000-byte image that means slices at 400 (500 bytes) and at 900 (100
    // bytes plus CRC). The function expects an image longer than 400 bytes.
    for (std::size_t at = 400; at < image.size(); at += 500) {
        ByteWriter w;
        w.bytes(std::span(image).subspan(at, std::min<std::size_t>(500, image.size() - at)));
        if (at + 500 >= image.size())
            w.u32be(crc);
        blocks.push_back(Packet(w.take()));
    }
    return blocks;
}

Bytes ReadBack(Controller& c)
{
    // Block number 0 answers with the stored image's size and CRC, each four bytes big-endian.
    const BinaryReply head = Send(c, Bytes{'S', 'V', ' ', 0x04, 0x10, 0, 0});
    EXPECT_EQ(head.status, kStatusOk);
    ByteReader in(head.data);
    std::uint32_t size = 0, crc = 0;
    EXPECT_TRUE(in.u32be(size) && in.u32be(crc));
    Bytes image;
    // Data blocks are numbered from 1, with the number sent big-endian in the last two bytes.
    // Reading stops once the collected bytes reach the size, or at the first failed or empty
    // block, so a bad reply cannot keep the loop running.
    for (std::uint16_t n = 1; image.size() < size; ++n) {
        const BinaryReply block = Send(c, Bytes{'S', 'V', ' ', 0x04, 0x10, std::uint8_t(n >> 8), std::uint8_t(n)});
        if (block.status != kStatusOk || block.data.empty()) {
            ADD_FAILURE() << "block " << n;
            break;
        }
        image.insert(image.end(), block.data.begin(), block.data.end());
    }
    // The CRC is checked over the joined blocks, so a lost or misordered block also fails here.
    EXPECT_EQ(Crc32Compute(image.data(), image.size()), crc);
    return image;
}

} // namespace

TEST(TranslationServiceTest, WriteIsKeptOnlyWithItsCrcAndInItsOwnStateSection)
{
    const Bytes image = SampleImage();
    const std::uint32_t crc = Crc32Compute(image.data(), image.size());
    test::TempDir dir;
    const auto path = dir / "state.json";
    std::string error;
    {
        Line line;
        ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
        StateFile state(path);
        ASSERT_TRUE(state.Load(line, error)) << error;
        Controller& c = *line.ControllerAt(1);
        // Before any write, a fresh controller hands back the default image of the translation
        // kind.
        EXPECT_EQ(ReadBack(c), ImageKinds::Translations().defaultImage) << "a fresh controller";

        // XOR with 1 flips the lowest CRC bit. Only the final block, the one that carries the CRC,
        // is refused, and the stored image stays the default.
        auto blocks = WriteBlocks(image, crc ^ 1);
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
            EXPECT_EQ(Send(c, blocks[i]).status, kStatusOk) << "block " << i;
        EXPECT_EQ(Send(c, blocks.back()).status, kStatusBadCrc);
        EXPECT_EQ(ReadBack(c), ImageKinds::Translations().defaultImage);

        // The same blocks with the true CRC are all accepted, and the image reads back whole.
        for (const Bytes& b : WriteBlocks(image, crc))
            EXPECT_EQ(Send(c, b).status, kStatusOk);
        EXPECT_EQ(ReadBack(c), image);
        ASSERT_TRUE(state.Save(line, error)) << error;
    }
    std::ifstream in(path);
    const nlohmann::json saved = nlohmann::json::parse(in);
    // The image is saved under a key named translation, which must appear in the dump of the whole
    // file.
    EXPECT_NE(saved.dump().find("\"translation\""), std::string::npos);

    Line line;
    ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
    StateFile state(path);
    ASSERT_TRUE(state.Load(line, error)) << error;
    // A new line that loads the same file serves the written image, not the default.
    EXPECT_EQ(ReadBack(*line.ControllerAt(1)), image);
}
