// The equation set's transfer: the packets of a download byte for byte, the refusals before
// any packet, a cancel, and a read back of what was sent.
#include "equations/CEquation.h"
#include "equations/CEquationDoc.h"
#include "transfer/EquationTransfer.h"

#include "ImageTransferFixture.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// These are the destination codes the helpers give their lines. The tests show that a line with
// destination kComment counts in the header's line total, takes no record number, and does not
// come back from a read.
constexpr int kTempBool = 0;
constexpr int kComment = 99;

// Builds a line with only a destination and text; the text gets ";  " put in front.
CEquation Comment(const std::string& text)
{
    CEquation line;
    line.destination = kComment;
    line.text = ";  " + text;
    return line;
}

// TEMPBOOL<n> = <integer constant>
CEquation TempFromInteger(int n, int value)
{
    CEquation line;
    line.destination = kTempBool;
    line.destinationIndex = std::int16_t(n);
    line.kinds[0] = CEquation::IntegerConstant;
    line.values[0] = value;
    return line;
}

// A controller that keeps what a download sends (the bytes after each packet's head) and
// serves it back to reads in slices of 40 bytes.
struct EquationController {
    std::vector<Bytes> packets; // every "SV " request, whole
    Bytes image; // the image bytes as the download sent them
    std::uint16_t finalStatus = 0;
    bool wrongCrc = false;
    std::uint32_t announce = 0; // instead of the image's size when not 0

    // Handles write requests (code 04 13) and read requests (code 04 12) separately. A request
    // whose byte 3 is 00 is taken as the final packet. Any other request gets status 0x8002.
    std::optional<Bytes> operator()(const Bytes& request)
    {
        packets.push_back(request);
        if (request.size() >= 5 && request[3] == 0x04 && request[4] == 0x13) {
            // A write sequence begins with a bare 5-byte head, so clearing here makes each
            // download rebuild `image` from nothing.
            if (request.size() == 5) { // initiate
                image.clear();
            } else if (image.empty()) { // header: 00 00, total, the 30-byte record
                // The header is the first data packet after initiate. Its bytes 5..6 (00 00) and
                // 7..8 (the total) are skipped, so `image` starts with the 30-byte record.
                image.assign(request.begin() + 9, request.end());
            } else {
                // Later packets lose only their 5-byte head, so records and constants are appended
                // just as they were sent.
                image.insert(image.end(), request.begin() + 5, request.end());
            }
            return ImageTransferFixture::Reply(request, 0);
        }
        if (request.size() >= 4 && request[3] == 0x00) {
            // The 0 stands for the final 00. Keeping it in `image` makes the size match the
            // announced total, and the CRC covers it.
            image.push_back(0);
            return ImageTransferFixture::Reply(request, finalStatus);
        }
        if (request.size() == 7 && request[3] == 0x04 && request[4] == 0x12) {
            // The block number is big-endian in bytes 5 and 6. Block 0 answers with the size and
            // CRC; block n answers with a 40-byte slice.
            const std::size_t block = std::size_t(request[5]) << 8 | request[6];
            if (block == 0)
                return ImageTransferFixture::Reply(
                    request, 0,
                    ImageTransferFixture::Announce(announce ? announce : std::uint32_t(image.size()),
                                                   ImageTransferFixture::Crc(image) ^ (wrongCrc ? 1u : 0u)));
            // For example, with a 141-byte image, block 3 gives bytes 80..119 and block 4 gives
            // 120..140 (21 bytes). Block 5 starts at 160, past the end, so it gets status 0x8001.
            const std::size_t from = (block - 1) * 40;
            if (from >= image.size())
                return ImageTransferFixture::Reply(request, 0x8001);
            return ImageTransferFixture::Reply(
                request, 0,
                Bytes(image.begin() + std::ptrdiff_t(from),
                      image.begin() + std::ptrdiff_t(std::min(image.size(), from + 40))));
        }
        return ImageTransferFixture::Reply(request, 0x8002);
    }
};

// Shares one EquationController between the test, through `controller_`, and the fixture's
// `binary` hook. The lambda holds the shared_ptr, so whatever the test changes on the controller
// is seen by later requests.
struct EquationFixture : ImageTransferFixture {
    EquationFixture()
    {
        controller_ = std::make_shared<EquationController>();
        binary = [c = controller_](const Bytes& r) { return (*c)(r); };
    }
    // Makes a new chooser and a new EquationTransfer for every call. Nothing carries over between
    // two dumps except what the controller keeps.
    TransferOutcome Dump(const CEquationDoc& set, RecordingProgress& progress)
    {
        TargetChooser chooser = Chooser();
        return EquationTransfer(chooser, ui).DumpToDevice(set, progress);
    }
    TransferOutcome Read(CEquationDoc& set, RecordingProgress& progress)
    {
        TargetChooser chooser = Chooser();
        return EquationTransfer(chooser, ui).ReadFromDevice(set, progress);
    }
    std::shared_ptr<EquationController> controller_;
};

// One TEMPBOOL1 = 7 line between two comments. The tests use it to show that comments are counted
// in the header but not sent as records.
std::unique_ptr<CEquationDoc> SampleSet()
{
    auto set = std::make_unique<CEquationDoc>();
    set->OnNewDocument();
    set->Lines() = {Comment("first"), TempFromInteger(1, 7), Comment("second")};
    return set;
}

} // namespace

TEST(EquationTransfer, DownloadSendsTheImageInItsPackets)
{
    EquationFixture f;
    const auto set = SampleSet();
    RecordingProgress progress;
    ASSERT_EQ(f.Dump(*set, progress), TransferOutcome::Complete);
    EXPECT_TRUE(f.ui.messages.empty());

    // Initiate, header, one line, end record, constants, final.
    const auto& p = f.controller_->packets;
    // Each of the six stages sends exactly one packet. A single non-comment line needs one record
    // packet.
    ASSERT_EQ(p.size(), 6u);
    const Bytes head{'S', 'V', ' ', 0x04, 0x13};
    EXPECT_EQ(p[0], head);
    // Total: header 30 + two records + constants (one integer byte, padded to two, a table
    // head and the closing zeros: 10) + the final 00.
    const std::uint16_t total = 30 + 100 + 10 + 1;
    // 39 bytes = the 5-byte head + 00 00 + the 16-bit total + the 30-byte record. Since 141 < 256,
    // the high byte of the total is 0.
    ASSERT_EQ(p[1].size(), 39u);
    EXPECT_EQ(Bytes(p[1].begin(), p[1].begin() + 9), (Bytes{'S', 'V', ' ', 0x04, 0x13, 0, 0, 0, std::uint8_t(total)}));
    EXPECT_EQ(std::string(p[1].begin() + 9, p[1].begin() + 18), "EQUATIONS");
    EXPECT_EQ(p[1][9 + 24], 0);
    EXPECT_EQ(p[1][9 + 25], 3) << "the header counts comment lines too";
    // 55 = head 5 + one 50-byte record. Bytes 5..8 are the first four record bytes, not part of
    // the head.
    ASSERT_EQ(p[2].size(), 55u);
    EXPECT_EQ(Bytes(p[2].begin(), p[2].begin() + 9), (Bytes{'S', 'V', ' ', 0x04, 0x13, 0, 1, 0, 1}))
        << "record 1, comments take no number";
    // The end record is a full 50-byte record of zeros.
    EXPECT_EQ(p[3], [&] {
        Bytes b = head;
        b.resize(55, 0);
        return b;
    }());
    // The constants packet is the head plus 10 bytes, and the 7 is the line's integer operand.
    EXPECT_EQ(p[4], (Bytes{'S', 'V', ' ', 0x04, 0x13, 0x00, 0x19, 0x00, 0x02, 7, 0, 0, 0, 0, 0}));
    // "SV " 00 and the CRC of every byte after the heads, the final 00 included.
    const std::uint32_t crc = ImageTransferFixture::Crc(f.controller_->image);
    // The controller's image is every byte after the heads plus the final 0. Equality with `total`
    // shows that the announced size and the bytes sent agree.
    EXPECT_EQ(f.controller_->image.size(), total);
    EXPECT_EQ(p[5], (Bytes{'S', 'V', ' ', 0, std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8),
                           std::uint8_t(crc)}));
    // "LO" ends the session only after a complete download.
    EXPECT_EQ(f.controller->Texts().back(), "LO");
    EXPECT_EQ(progress.caption, "Downloading Equation...");
    // Progress counts bytes, so both the range and the end position are 141.
    EXPECT_EQ(progress.upper, total);
    EXPECT_EQ(progress.pos, total);
}

// Each case changes a fresh fixture and a fresh sample set in one way. The expected packet count
// shows how far the download got: 0 when refused before initiate, 6 when only the final reply
// fails.
TEST(EquationTransfer, DownloadRefusalsAndFailures)
{
    struct Case {
        const char* what;
        std::function<void(EquationFixture&, CEquationDoc&)> vary;
        TransferOutcome outcome;
        std::vector<std::string> messages;
        std::size_t packets;
    } cases[] = {
        {"no lines",
         [](EquationFixture&, CEquationDoc& s) { s.Lines().clear(); },
         TransferOutcome::Refused,
         {"No Entries Defined. Nothing to download."},
         0},
        {"only comments",
         [](EquationFixture&, CEquationDoc& s) { s.Lines() = {Comment("a")}; },
         TransferOutcome::Refused,
         {"All lines contain comments. Nothing to download."},
         0},
        {"Terminal protocol",
         [](EquationFixture& f, CEquationDoc&) { f.doc->SetProtocol(CTarn3Doc::Terminal); },
         TransferOutcome::Failed,
         {"Minicomputer Mode Required for this function"},
         0},
        {"final packet refused",
         [](EquationFixture& f, CEquationDoc&) { f.controller_->finalStatus = 0x8006; },
         TransferOutcome::Failed,
         {"Error in response to final packet -  - Bad CRC"},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EquationFixture f;
        auto set = SampleSet();
        c.vary(f, *set);
        RecordingProgress progress;
        EXPECT_EQ(f.Dump(*set, progress), c.outcome);
        EXPECT_EQ(f.ui.messages, c.messages);
        EXPECT_EQ(f.controller_->packets.size(), c.packets);
        const auto texts = f.controller->Texts();
        // No case may end the session with "LO", whether it was refused before any packet or
        // failed on the final reply.
        EXPECT_TRUE(std::find(texts.begin(), texts.end(), "LO") == texts.end()) << "no \"LO\" after a failure";
    }
}

// After a cancel, the next download on the same fixture must produce the same image as a first
// download on a new fixture.
TEST(EquationTransfer, CancelledDownloadLeavesNothingForTheNext)
{
    EquationFixture f;
    auto set = SampleSet();
    // A second temporary gives the constants table more than one entry.
    set->Lines().push_back(TempFromInteger(2, 9));
    RecordingProgress cancelling;
    // Two pumps in, the header packet is on the line; the cancel stops the download before any
    // record is sent.
    cancelling.cancelAfterPumps = 2; // while the header packet is on the line
    EXPECT_EQ(f.Dump(*set, cancelling), TransferOutcome::Cancelled);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.controller_->packets.size(), 2u) << "initiate and header only";

    // The next download sends the same constants as a first one would.
    EquationFixture fresh;
    RecordingProgress progress;
    // The second dump on `f` starts with an initiate packet, which clears the controller's image.
    // The equality below therefore checks what the transfer sends, not what the controller kept.
    ASSERT_EQ(f.Dump(*set, progress), TransferOutcome::Complete);
    ASSERT_EQ(fresh.Dump(*set, progress), TransferOutcome::Complete);
    EXPECT_EQ(f.controller_->image, fresh.controller_->image);
}

// The dumped image is kept by the controller, and the read gets it back in 40-byte blocks.
TEST(EquationTransfer, ReadBackGivesTheSameLines)
{
    EquationFixture f;
    const auto set = SampleSet();
    RecordingProgress progress;
    ASSERT_EQ(f.Dump(*set, progress), TransferOutcome::Complete);

    CEquationDoc back;
    back.OnNewDocument();
    RecordingProgress reading;
    // On failure, the first message is streamed into the assertion output.
    ASSERT_EQ(f.Read(back, reading), TransferOutcome::Complete) << (f.ui.messages.empty() ? "" : f.ui.messages[0]);
    // Both comment lines are dropped, leaving only the TEMPBOOL line.
    ASSERT_EQ(back.Lines().size(), 1u) << "comments are not sent";
    // An unreferenced temporary comes back unassigned; its operand is the same constant.
    EXPECT_EQ(back.Lines()[0].kinds, set->Lines()[1].kinds);
    EXPECT_EQ(back.Lines()[0].values, set->Lines()[1].values);
    EXPECT_EQ(reading.caption, "Reading Report...");
    EXPECT_EQ(reading.texts, (std::vector<std::string>{"Uploading..."}));
}

// Each case first dumps the sample set, so there is an image to read. It then corrupts only what
// block 0 announces.
TEST(EquationTransfer, ReadRefusesAWrongCrcAndAnOversizedImage)
{
    struct Case {
        const char* what;
        bool wrongCrc;
        std::uint32_t announce;
        std::string message;
    } cases[] = {
        {"wrong CRC", true, 0, "CRC of returned equation set does not match expected value."},
        {"above 65000 bytes", false, 65001,
         "The equation set in the Tarnvale III is 65001 bytes long; at most 65000 bytes can be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EquationFixture f;
        RecordingProgress progress;
        ASSERT_EQ(f.Dump(*SampleSet(), progress), TransferOutcome::Complete);
        f.controller_->wrongCrc = c.wrongCrc;
        f.controller_->announce = c.announce;
        CEquationDoc back;
        back.OnNewDocument();
        // Either problem is detected from block 0 or after the data arrives, and the target set is
        // left empty.
        EXPECT_EQ(f.Read(back, progress), TransferOutcome::Failed);
        EXPECT_EQ(f.ui.messages, (std::vector<std::string>{c.message}));
        EXPECT_TRUE(back.Lines().empty());
    }
}
