// The controller's five report images: each report has its own read and write functions and
// its own image, written as the program sends it (initiate, header with the total size,
// records, texts, then 00 and the CRC-32) and kept in its own section of the state file.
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
#include <sstream>

using namespace velquist;
using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

BinaryReply Send(Controller& c, std::uint16_t function, const Bytes& data = {})
{
    // The head is "SV " and then the 16-bit function big-endian, sent as arm 0 at address 1.
    ByteWriter w;
    w.chars("SV ");
    w.u16be(function);
    w.bytes(data);
    return c.Handle(BinaryRequest::FromPayload(w.take(), 0, 1));
}

// A report of one text entry "Hi": header, record, end record, the text, the final 00.
Bytes SampleReport(std::uint8_t columns)
{
    // The 50-byte header is u16 1, three zeros, 60 at byte 5, the columns at byte 6, and 43 zeros.
    // A 50-byte text record, a 50-byte zero end record, "Hi" and two zeros follow, 154 bytes in
    // all.
    ByteWriter w;
    w.u16be(1);
    w.bytes(Bytes(3, 0));
    w.u8(60);
    w.u8(columns);
    w.bytes(Bytes(43, 0));
    Bytes record(50, 0);
    record[1] = record[3] = 1;
    record[5] = 3;
    record[32] = 0xFF; // 0xFFF8: a text
    record[33] = 0xF8;
    w.bytes(record);
    w.bytes(Bytes(50, 0));
    w.chars("Hi");
    w.u8(0);
    w.u8(0);
    return w.take();
}

// The packets of a write of `image` to the report with write function `write`.
BinaryReply Write(Controller& c, std::uint16_t write, const Bytes& image, bool rightCrc = true)
{
    // The image is sent as an empty initiate packet, the 32-bit total size with bytes 0 to 49,
    // then 50 to 99, 100 to 149, and everything but the last byte. For the 154-byte sample the
    // fourth packet holds bytes 150 to 152. The final packet carries a 0 and the CRC-32 of the
    // whole image, with its low bit flipped when rightCrc is false.
    const auto at = [&](std::size_t i) { return image.begin() + std::ptrdiff_t(i); };
    EXPECT_EQ(Send(c, write).status, kStatusOk);
    ByteWriter header;
    header.u32be(std::uint32_t(image.size()));
    header.bytes(Bytes(at(0), at(50)));
    EXPECT_EQ(Send(c, write, header.take()).status, kStatusOk);
    EXPECT_EQ(Send(c, write, Bytes(at(50), at(100))).status, kStatusOk);
    EXPECT_EQ(Send(c, write, Bytes(at(100), at(150))).status, kStatusOk);
    EXPECT_EQ(Send(c, write, Bytes(at(150), image.end() - 1)).status, kStatusOk);
    ByteWriter final;
    final.u8(0);
    final.u32be(Crc32Compute(image.data(), image.size()) ^ (rightCrc ? 0u : 1u));
    return Send(c, write, final.take());
}

Bytes ReadBack(Controller& c, std::uint16_t read)
{
    // Block 0 gives the image size and CRC; blocks 1, 2 and so on are appended until the size is
    // reached.
    const BinaryReply head = Send(c, read, {0, 0});
    EXPECT_EQ(head.status, kStatusOk);
    ByteReader in(head.data);
    std::uint32_t size = 0, crc = 0;
    EXPECT_TRUE(in.u32be(size) && in.u32be(crc));
    Bytes image;
    for (std::uint8_t n = 1; image.size() < size; ++n) {
        const BinaryReply block = Send(c, read, {0, n});
        // A failed or empty block ends the loop, since an empty block would never bring the image
        // up to its size.
        if (block.status != kStatusOk || block.data.empty()) {
            ADD_FAILURE() << "block " << int(n);
            break;
        }
        image.insert(image.end(), block.data.begin(), block.data.end());
    }
    EXPECT_EQ(Crc32Compute(image.data(), image.size()), crc);
    return image;
}

// Each report's write function is its read function plus 1, so 0x041C writes the report read with
// 0x041B.
const std::uint16_t kReadFunctions[] = {0x0408, 0x040A, 0x040C, 0x040E, 0x041B};

} // namespace

TEST(ReportServiceTest, FreshControllerHoldsFiveEmptyReports)
{
    Controller c{ControllerSettings{}};
    for (std::uint16_t read : kReadFunctions) {
        const Bytes image = ReadBack(c, read);
        // An empty report is a 101-byte image that has 1, 60 and 80 in the header bytes the sample
        // also sets.
        ASSERT_EQ(image.size(), 101u) << read;
        EXPECT_EQ(image[1], 1);
        EXPECT_EQ(image[5], 60);
        EXPECT_EQ(image[6], 80);
    }
}

TEST(ReportServiceTest, EachReportKeepsItsOwnImage)
{
    Controller c{ControllerSettings{}};
    for (int i = 0; i < ImageKinds::kReports; ++i)
        EXPECT_EQ(Write(c, std::uint16_t(kReadFunctions[i] + 1), SampleReport(std::uint8_t(40 + i))).status, kStatusOk);
    for (int i = 0; i < ImageKinds::kReports; ++i)
        EXPECT_EQ(ReadBack(c, kReadFunctions[i]), SampleReport(std::uint8_t(40 + i))) << i;

    // A wrong CRC keeps what the report held.
    EXPECT_EQ(Write(c, 0x041C, SampleReport(99), false).status, kStatusBadCrc);
    // The last report still holds the image written with 44 columns.
    EXPECT_EQ(ReadBack(c, 0x041B), SampleReport(44));
}

TEST(ReportServiceTest, ReportsAreKeptInTheirSectionsOfTheStateFile)
{
    test::TempDir dir;
    const auto path = dir / "state.json";
    std::string error;
    {
        Line line;
        ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
        StateFile state(path);
        ASSERT_TRUE(state.Load(line, error)) << error;
        // 0x040D is the write function for the report read with 0x040C, the third one, kept as
        // "report2".
        ASSERT_EQ(Write(*line.ControllerAt(1), 0x040D, SampleReport(132)).status, kStatusOk);
        EXPECT_TRUE(state.Changed(line));
        ASSERT_TRUE(state.Save(line, error)) << error;
    }
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    for (const char* section : {"\"report0\"", "\"report2\"", "\"report4\""})
        EXPECT_NE(text.str().find(section), std::string::npos) << section;

    Line line;
    ASSERT_TRUE(line.AddController(ControllerSettings{{1}}, error)) << error;
    StateFile state(path);
    ASSERT_TRUE(state.Load(line, error)) << error;
    EXPECT_EQ(ReadBack(*line.ControllerAt(1), 0x040C), SampleReport(132));
    // The fourth report, never written, reads back as the empty 101-byte image.
    EXPECT_EQ(ReadBack(*line.ControllerAt(1), 0x040E).size(), 101u);
}
