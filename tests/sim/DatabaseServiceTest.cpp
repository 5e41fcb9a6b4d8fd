// The controller's driver database service: "SV " 04 19 writes the card list (initiate, the
// size in the first packet, the CRC-32 after the image in the last), "SV " 04 18 reads it
// back, and the state file keeps the cards as a readable list of texts.
#include "Controller.h"
#include "ImageKinds.h"
#include "Line.h"
#include "StateFile.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "bytes/Crc32.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

using namespace velquist;
using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Wraps the raw payload in a binary request and returns the controller's reply directly, with no
// line or framing in between.
BinaryReply Send(Controller& c, const Bytes& payload) { return c.Handle(BinaryRequest::FromPayload(payload, 0, 1)); }

// A service packet is "SV ", then the function code high byte first, then the data: the default
// 0x0419 gives the bytes 04 19.
Bytes Packet(const Bytes& data = {}, std::uint16_t function = 0x0419)
{
    Bytes packet{'S', 'V', ' ', std::uint8_t(function >> 8), std::uint8_t(function)};
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

// Each record's bytes are followed by a 0, and one more 0 ends the list, so {"A", "BC"} gives 41
// 00 42 43 00 00 and no records gives the single byte 0.
Bytes Image(const std::vector<std::string>& records)
{
    Bytes image;
    // Byte by byte: GCC 12 takes an insert into the empty buffer for an overflow.
    for (const std::string& r : records) {
        for (char c : r)
            image.push_back(std::uint8_t(c));
        image.push_back(0);
    }
    image.push_back(0);
    return image;
}

// Initiate, the size and the first bytes, the rest with the CRC (or `crc` instead).
std::uint16_t Write(Controller& c, const Bytes& image, std::optional<std::uint32_t> crc = std::nullopt)
{
    EXPECT_EQ(Send(c, Packet()).status, kStatusOk);
    // For a 10-byte image the first data packet carries the 4-byte size 10 plus bytes 0 to 4, and
    // the last carries bytes 5 to 9 plus the 4-byte big-endian CRC-32. Only the last packet's
    // status is returned, since that is the packet that carries the CRC.
    const std::size_t half = image.size() / 2;
    ByteWriter first;
    first.u32be(std::uint32_t(image.size()));
    first.bytes(std::span(image).first(half));
    EXPECT_EQ(Send(c, Packet(first.take())).status, kStatusOk);
    ByteWriter last;
    last.bytes(std::span(image).subspan(half));
    last.u32be(crc.value_or(Crc32Compute(image.data(), image.size())));
    return Send(c, Packet(last.take())).status;
}

Bytes ReadBack(Controller& c)
{
    // Slice 0 returns the header: the image size and then its CRC-32, both big-endian.
    const BinaryReply head = Send(c, Packet({0, 0}, 0x0418));
    EXPECT_EQ(head.status, kStatusOk);
    ByteReader in(head.data);
    std::uint32_t size = 0, crc = 0;
    EXPECT_TRUE(in.u32be(size) && in.u32be(crc));
    Bytes image;
    // Slices 1, 2, ... are appended until the size is reached; an error or an empty slice stops
    // the loop early, and the CRC check below then fails on the short image.
    for (std::uint8_t n = 1; image.size() < size; ++n) {
        const BinaryReply slice = Send(c, Packet({0, n}, 0x0418));
        if (slice.status != kStatusOk || slice.data.empty())
            break;
        image.insert(image.end(), slice.data.begin(), slice.data.end());
    }
    EXPECT_EQ(Crc32Compute(image.data(), image.size()), crc);
    return image;
}

} // namespace

TEST(DatabaseServiceTest, WriteThenReadGivesTheSameCards)
{
    Controller c{ControllerSettings{}};
    // An empty card list reads back as the lone terminating 0.
    EXPECT_EQ(ReadBack(c), Bytes{0}) << "a fresh controller holds no cards";
    const Bytes image = Image({"003070000,Smith,,,0042", "1AB,M\xFCller,Depot,,0007"});
    EXPECT_EQ(Write(c, image), kStatusOk);
    EXPECT_EQ(ReadBack(c), image);
    // A CRC that does not match the image must be refused with kStatusBadCrc.
    EXPECT_EQ(Write(c, Image({"X"}), 0xDEADBEEF), kStatusBadCrc);
    EXPECT_EQ(ReadBack(c), image) << "a damaged write changes nothing";
    // This data packet follows the refused write, so the refusal must leave no session open that
    // would accept it.
    EXPECT_EQ(Send(c, Packet({0, 0, 0, 1, 'A'})).status, kStatusOutOfSequence) << "no initiate";
}

TEST(DatabaseServiceTest, CardsAreKeptInTheStateFileAsTexts)
{
    test::TempDir dir;
    const auto path = dir / "state.json";
    const Bytes image = Image({"003070000,Smith,,,0042", "1AB,M\xFCller,Depot,,0007"});
    std::string error;
    {
        Line line;
        ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
        StateFile state(path);
        // Loading a state file that does not exist yet succeeds and leaves a fresh controller to
        // write into.
        ASSERT_TRUE(state.Load(line, error)) << error;
        ASSERT_EQ(Write(*line.ControllerAt(1), image), kStatusOk);
        ASSERT_TRUE(state.Save(line, error)) << error;
    }
    std::ifstream in(path);
    const nlohmann::json saved = nlohmann::json::parse(in);
    // The byte 0xFC shows up as ü in the JSON, so the record bytes are kept as characters up to
    // U+00FF, and the cards are stored as a list of texts rather than as the raw image.
    ASSERT_TRUE(saved.dump().find(R"("database":{"records":["003070000,Smith,,,0042","1AB,Müller,Depot,,0007"]})") !=
                std::string::npos)
        << saved.dump();

    // A second line loaded from the same file must read back the exact image, terminators
    // included.
    Line line;
    ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
    StateFile state(path);
    ASSERT_TRUE(state.Load(line, error)) << error;
    EXPECT_EQ(ReadBack(*line.ControllerAt(1)), image);
}

TEST(DatabaseServiceTest, AMalformedCardListRefusesTheStateFile)
{
    // Each entry replaces the controller's database section in an otherwise valid saved file, and
    // every one must make Load fail with an error that names "database".
    const char* sections[] = {
        R"({"image": "00"})", // not the card list
        R"({"records": ["A", 7]})", // not a text
        R"({"records": [""]})", // an empty record would end the list
        R"({"records": ["\u4e2d"]})", // above U+00FF
    };
    for (const char* section : sections) {
        SCOPED_TRACE(section);
        test::TempDir dir;
        const auto path = dir / "state.json";
        std::string error;
        {
            Line line;
            ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
            StateFile state(path);
            ASSERT_TRUE(state.Load(line, error)) << error;
            ASSERT_TRUE(state.Save(line, error)) << error;
        }
        std::ifstream in(path);
        nlohmann::json saved = nlohmann::json::parse(in);
        in.close();
        saved["controllers"][0]["database"] = nlohmann::json::parse(section);
        std::ofstream(path) << saved.dump();
        Line line;
        ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
        StateFile state(path);
        EXPECT_FALSE(state.Load(line, error));
        EXPECT_NE(error.find("\"database\""), std::string::npos) << error;
    }
}
