// The report transfer: the packets of a download byte for byte and the report's codes, the
// form feed that never stays in the document, refusals before any packet, a failing packet,
// and a read back of what was sent.
#include "reports/CReport.h"
#include "reports/ReportSample.h"
#include "reports/ReportSelection.h"
#include "transfer/ReportTransfer.h"

#include "ImageTransferFixture.h"
#include "ReportFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A controller that keeps what a download of any report sends (the image after the heads,
// the CRC taken off) and serves the kept image back to reads in slices of 40 bytes.
struct ReportController {
    // Each packet is kept whole, heads included, in arrival order.
    std::vector<Bytes> packets; // every "SV " request, whole
    Bytes received; // the bytes after each packet's head (and the header's size)
    Bytes image; // what a read returns
    std::uint32_t total = 0;
    // failStatus applies only when packets.size() equals failAt, so failAt counts packets from 1.
    std::uint16_t failStatus = 0; // answer to packet `failAt` (0: none)
    std::size_t failAt = 0;
    bool wrongCrc = false;

    // Every request comes in here: a write packet feeds the received bytes, and a read packet
    // returns a block of the kept image.
    std::optional<Bytes> operator()(const Bytes& request)
    {
        packets.push_back(request);
        if (failStatus && packets.size() == failAt)
            return ImageTransferFixture::Reply(request, failStatus);
        // Bytes 3 and 4 hold the big-endian code. A code that matches some report's writeCode is
        // treated as a download packet, and anything else as a read.
        const std::uint16_t code = std::uint16_t(request[3] << 8 | request[4]);
        const auto& reports = ReportSelection::Reports();
        if (std::any_of(reports.begin(), reports.end(), [code](const auto& r) { return r.writeCode == code; })) {
            // A bare five-byte head starts a new download and discards any earlier bytes.
            if (request.size() == 5) {
                received.clear();
            } else if (received.empty()) { // the header: total size, then the record
                // Bytes 5 to 8 are the big-endian total size. In the sample download, total is 207
                // and the 50-byte header record starts the received bytes.
                total = std::uint32_t(request[5]) << 24 | request[6] << 16 | request[7] << 8 | request[8];
                received.assign(request.begin() + 9, request.end());
            } else {
                received.insert(received.end(), request.begin() + 5, request.end());
                // Received bytes add up as 50 for the header record, plus 3*50 for the record
                // packets, plus 6 for "HELLO\0", plus 5 for the final packet, which gives 211.
                // That is total + 4, so the image keeps 207 bytes and the trailing four CRC bytes
                // are dropped.
                if (received.size() == total + 4)
                    image.assign(received.begin(), received.end() - 4);
            }
            return ImageTransferFixture::Reply(request, 0);
        }
        // Bytes 5 and 6 hold the big-endian block number. Block 0 announces the image's size and
        // CRC, and wrongCrc flips the CRC's low bit.
        const std::size_t block = std::size_t(request[5]) << 8 | request[6];
        if (block == 0)
            return ImageTransferFixture::Reply(
                request, 0,
                ImageTransferFixture::Announce(std::uint32_t(image.size()),
                                               ImageTransferFixture::Crc(image) ^ (wrongCrc ? 1u : 0u)));
        // Block n serves bytes (n-1)*40 up to 40 bytes on. For a 207-byte image, block 6 starts at
        // 200 and returns 7 bytes, while block 7 starts at 240, past the end, and gets status
        // 0x8001.
        const std::size_t from = (block - 1) * 40;
        if (from >= image.size())
            return ImageTransferFixture::Reply(request, 0x8001);
        return ImageTransferFixture::Reply(request, 0,
                                           Bytes(image.begin() + std::ptrdiff_t(from),
                                                 image.begin() + std::ptrdiff_t(std::min(image.size(), from + 40))));
    }
};

struct ReportFixture : ImageTransferFixture {
    // The binary channel is routed to the shared device, so tests can inspect its packets and
    // image after the transfer object is gone.
    ReportFixture() : catalogue(ReportCatalogue()), device(std::make_shared<ReportController>())
    {
        binary = [c = device](const Bytes& r) { return (*c)(r); };
    }
    // The index reaches the transfer through a lambda; std::nullopt stands for the user cancelling
    // the report choice.
    TransferOutcome Dump(const CReport& report, RecordingProgress& progress, std::optional<int> index = 0)
    {
        TargetChooser chooser = Chooser();
        return ReportTransfer(chooser, ui)
            .DumpToDevice(
                report, [index] { return index; }, progress);
    }
    TransferOutcome Read(CReport& report, RecordingProgress& progress, std::optional<int> index = 0)
    {
        TargetChooser chooser = Chooser();
        return ReportTransfer(chooser, ui)
            .ReadFromDevice(
                report, [index] { return index; }, progress);
    }
    std::unique_ptr<CReport> NewReport()
    {
        auto report = std::make_unique<CReport>(&catalogue);
        report->OnNewDocument();
        return report;
    }
    // One value entry on batch data and a user text of five characters.
    std::unique_ptr<CReport> SampleReport(bool formFeed)
    {
        auto report = NewReport();
        report->SetEndWithFormFeed(formFeed);
        auto value = ValueEntry(3, 20, ReportKeys::BatchGross(2), "%9.1f", catalogue);
        ReportSample::Refresh(*value, value->dataItem);
        report->AddEntry(std::move(value));
        report->AddEntry(TextEntry(0, 0, "HELLO"));
        return report;
    }
    // Checks whether LO appears among the text commands sent to the controller.
    bool SentLo() const
    {
        const auto texts = controller->Texts();
        return std::find(texts.begin(), texts.end(), "LO") != texts.end();
    }

    DataItemCatalogue catalogue;
    std::shared_ptr<ReportController> device;
};

} // namespace

TEST(ReportTransfer, ReportsHaveTheirOwnCodes)
{
    const std::uint16_t expected[][2] = {
        {0x0408, 0x0409}, {0x040A, 0x040B}, {0x040C, 0x040D}, {0x040E, 0x040F}, {0x041B, 0x041C}};
    // Each kind's read and write codes must agree with the table, and with ReportSelection's list
    // in the same order.
    for (int i = 0; i < ReportSelection::kCount; ++i) {
        EXPECT_EQ(ReportTransfer::Kind(i).readCode, expected[i][0]);
        EXPECT_EQ(ReportTransfer::Kind(i).writeCode, expected[i][1]);
        EXPECT_EQ(ReportSelection::Reports()[std::size_t(i)].readCode, expected[i][0]);
    }
    EXPECT_EQ(ReportSelection::Reports()[1].text, "User Configured Report 1-Transaction Report");
}

TEST(ReportTransfer, DownloadSendsThe207ByteImageInItsPackets)
{
    ReportFixture f;
    const auto report = f.SampleReport(false);
    RecordingProgress progress;
    // Index 3 selects write code 0x040F, which appears as bytes 3 and 4 of every packet head.
    ASSERT_EQ(f.Dump(*report, progress, 3), TransferOutcome::Complete);
    EXPECT_TRUE(f.ui.messages.empty());

    const auto& p = f.device->packets;
    // Initiate, header, two entries, the end record, the text, the final packet.
    ASSERT_EQ(p.size(), 7u);
    const Bytes head{'S', 'V', ' ', 0x04, 0x0F};
    EXPECT_EQ(p[0], head);
    // The header packet has 59 bytes: a 5-byte head, a 4-byte size (207), and a 50-byte record.
    ASSERT_EQ(p[1].size(), 59u);
    EXPECT_EQ(Bytes(p[1].begin(), p[1].begin() + 9), (Bytes{'S', 'V', ' ', 0x04, 0x0F, 0, 0, 0, 207}));
    // Each entry packet has 55 bytes: the 5-byte head plus a 50-byte record.
    EXPECT_EQ(p[2].size(), 55u);
    EXPECT_EQ(p[3].size(), 55u);
    EXPECT_EQ(p[3][5 + 33], 0xF3) << "batch data goes with 0xFFF3";
    // The end record is 50 zero bytes after the head.
    EXPECT_EQ(p[4], [&] {
        Bytes b = head;
        b.resize(55, 0);
        return b;
    }());
    EXPECT_EQ(p[5], (Bytes{'S', 'V', ' ', 0x04, 0x0F, 'H', 'E', 'L', 'L', 'O', 0}));
    const std::uint32_t crc = ImageTransferFixture::Crc(f.device->image);
    EXPECT_EQ(f.device->image.size(), 207u);
    EXPECT_EQ(f.device->image.back(), 0) << "the final 00 is the image's last byte";
    // The final packet carries a zero byte and then the big-endian CRC of the 207-byte image.
    EXPECT_EQ(p[6], (Bytes{'S', 'V', ' ', 0x04, 0x0F, 0, std::uint8_t(crc >> 24), std::uint8_t(crc >> 16),
                           std::uint8_t(crc >> 8), std::uint8_t(crc)}));
    EXPECT_TRUE(f.SentLo());
    EXPECT_EQ(progress.caption, "Downloading Report...");
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Sending..."}));
    EXPECT_EQ(progress.upper, 207);
    // Both the bar's upper limit and its final position are the image size.
    EXPECT_EQ(progress.pos, 207);
}

TEST(ReportTransfer, FormFeedIsSentButNeverStaysInTheDocument)
{
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "a packet fails" : "complete");
        ReportFixture f;
        const auto report = f.SampleReport(true);
        // The saved form of the report before the transfer; it must match after the transfer,
        // whether the dump fails or not.
        const auto before = report->Save();
        if (fail) {
            f.device->failStatus = 0x8002;
            f.device->failAt = 5; // the form-feed entry
        }
        RecordingProgress progress;
        EXPECT_EQ(f.Dump(*report, progress), fail ? TransferOutcome::Failed : TransferOutcome::Complete);
        EXPECT_EQ(report->Save(), before);
        if (!fail) {
            EXPECT_EQ(f.device->packets.size(), 9u) << "one more entry and one more text";
            // At index 0 the head uses write code 0x0409. Packet 7 is the added text entry, which
            // holds the form feed 0x0C and a terminating 0.
            EXPECT_EQ(f.device->packets[7], (Bytes{'S', 'V', ' ', 0x04, 0x09, 0x0C, 0}));
        } else {
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].rfind("Error sending report entry - ", 0), 0u) << f.ui.messages[0];
            // A failed entry packet stops the dump before LO is sent.
            EXPECT_FALSE(f.SentLo());
        }
    }
}

// Each case changes a fresh fixture and report. Every one of them must end before any binary
// packet is sent and without sending LO.
TEST(ReportTransfer, RefusalsBeforeAnyPacket)
{
    struct Case {
        const char* what;
        std::function<void(ReportFixture&, CReport&)> vary;
        std::optional<int> index;
        TransferOutcome outcome;
        std::vector<std::string> messages;
    } cases[] = {
        {"no entries",
         [](ReportFixture&, CReport& r) { r.DeleteEntries(); },
         0,
         TransferOutcome::Refused,
         {"No Entries Defined. Nothing to download."}},
        {"Terminal protocol",
         [](ReportFixture& f, CReport&) { f.doc->SetProtocol(CTarn3Doc::Terminal); },
         0,
         TransferOutcome::Failed,
         {"Minicomputer Mode Required for this function"}},
        {"selection cancelled", [](ReportFixture&, CReport&) {}, std::nullopt, TransferOutcome::Cancelled, {}},
        {"value without catalogue item",
         [](ReportFixture& f, CReport& r) {
             r.AddEntry(ValueEntry(7, 2, DataItemCatalogue::MakeKey(0, 4, 30, 0, 0), "%5.1f", f.catalogue));
         },
         0,
         TransferOutcome::Refused,
         {"Report entry at line 8, column 3 has no data item known to PARAM.DAT. Choose its data register again or "
          "delete it before the download."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture f;
        auto report = f.SampleReport(true);
        c.vary(f, *report);
        RecordingProgress progress;
        EXPECT_EQ(f.Dump(*report, progress, c.index), c.outcome);
        EXPECT_EQ(f.ui.messages, c.messages);
        EXPECT_TRUE(f.device->packets.empty());
        EXPECT_FALSE(f.SentLo());
    }
}

TEST(ReportTransfer, ReadBackGivesTheSameReport)
{
    ReportFixture f;
    auto report = f.SampleReport(true);
    // A non-default page size, checked below to survive the round trip.
    report->SetPageSize(132, 40);
    RecordingProgress progress;
    ASSERT_EQ(f.Dump(*report, progress, 4), TransferOutcome::Complete);

    auto back = f.NewReport();
    RecordingProgress reading;
    ASSERT_EQ(f.Read(*back, reading, 4), TransferOutcome::Complete) << (f.ui.messages.empty() ? "" : f.ui.messages[0]);
    // Reading at index 4 uses read code 0x041B, which is the fifth byte of the last read packet.
    EXPECT_EQ(f.device->packets.back()[4], 0x1B) << "the prove report's read code";
    EXPECT_EQ(back->Columns(), 132);
    EXPECT_EQ(back->LinesPerPage(), 40);
    EXPECT_TRUE(back->EndWithFormFeed());
    ASSERT_EQ(back->GetEntries().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(back->GetEntries()[i]->SameFields(*report->GetEntries()[i])) << i;
    EXPECT_EQ(reading.caption, "Reading Report...");
    EXPECT_EQ(reading.texts, (std::vector<std::string>{"Uploading..."}));
}

TEST(ReportTransfer, ReadFailures)
{
    struct Case {
        const char* what;
        std::function<void(ReportFixture&)> vary;
        std::string message;
    } cases[] = {
        {"wrong CRC", [](ReportFixture& f) { f.device->wrongCrc = true; },
         "CRC of returned report does not match expected value."},
        {"unknown data item", [](ReportFixture& f) { f.device->image[50 + 50 + 35] = 30; },
         "Report entry at line 4, column 21 names a data item that PARAM.DAT does not know (041E0001).\n"
         "The report was not read completely."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture f;
        RecordingProgress progress;
        // Each case downloads first, then changes the stored image or the CRC flag, and only then
        // reads back.
        ASSERT_EQ(f.Dump(*f.SampleReport(false), progress), TransferOutcome::Complete);
        c.vary(f);
        auto back = f.NewReport();
        EXPECT_EQ(f.Read(*back, progress), TransferOutcome::Failed);
        EXPECT_EQ(f.ui.messages, (std::vector<std::string>{c.message}));
    }
}
