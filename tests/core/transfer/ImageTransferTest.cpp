// The shared image transfer: the target chooser, the block reader and the packet writer,
// with a made-up kind against a fake controller.
#include "comm/MiniProtocol.h"
#include "transfer/BlockReader.h"
#include "transfer/PacketWriter.h"

#include "ImageTransferFixture.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Read code 04F0 and write code 04F1 appear in the requests at bytes 3..4. The 100-byte limit
// drives the size refusal. The message prefixes are followed by the port's error text, as in
// "Error during read -  - Block Not Found".
ImageTransferKind SampleKind()
{
    ImageTransferKind k;
    k.readCode = 0x04F0;
    k.writeCode = 0x04F1;
    k.maxImage = 100;
    k.imageName = "sample";
    k.writeNeedsFullAccess = true;
    k.readCaption = "Reading Sample...";
    k.initiateReadFailed = "Error initiating read - ";
    k.blockReadFailed = "Error during read - ";
    k.allocationFailed = "No memory";
    k.crcMismatch = "CRC of returned sample does not match expected value.";
    k.writeCaption = "Downloading Sample...";
    k.initiateWriteFailed = "Unable to initiate download - ";
    k.finalReplyFailed = "Error in response to final packet - ";
    return k;
}

// Byte i is (7i + 3) mod 256 through the uint8_t cast. For example, i = 40 gives 283 − 256 = 27.
Bytes Image(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::uint8_t(i * 7 + 3); // framing bytes 02, 03, 7F and 1B among them
    return b;
}

// A controller that holds `image` and answers reads in slices of `slice` bytes, announcing
// `announced` bytes with `crc`.
struct Holder {
    Bytes image;
    std::size_t slice = 16;
    std::uint32_t announced;
    std::uint32_t crc;
    // When set, every block except 0 is refused with this status.
    std::optional<std::uint16_t> blockStatus; // a status for every data block instead
    bool emptyBlocks = false;
    bool shortBlocks = false; // data replies that end inside the status word
    Bytes blockZero; // replaces block 0's data when not empty

    explicit Holder(Bytes b)
        : image(std::move(b)), announced(std::uint32_t(image.size())), crc(ImageTransferFixture::Crc(image))
    {
    }

    // Block 0 answers with the announced size and CRC, or with `blockZero` when it is set. Data
    // blocks answer in this order: the forced status, a 6-byte reply, an empty success, then a
    // `slice`-byte slice. With slice 16 and 40 bytes, blocks 1..3 give 16, 16 and 8 bytes.
    std::optional<Bytes> operator()(const Bytes& request) const
    {
        const std::size_t block = std::size_t(request[5]) << 8 | request[6];
        if (block == 0)
            return ImageTransferFixture::Reply(
                request, 0, blockZero.empty() ? ImageTransferFixture::Announce(announced, crc) : blockZero);
        if (blockStatus)
            return ImageTransferFixture::Reply(request, *blockStatus);
        if (shortBlocks)
            return Bytes(request.begin(), request.begin() + 6);
        const std::size_t from = (block - 1) * slice;
        // An empty data reply with status 0 is something the reader must reject, not take as the
        // end.
        if (emptyBlocks || from >= image.size())
            return ImageTransferFixture::Reply(request, 0);
        return ImageTransferFixture::Reply(request, 0,
                                           Bytes(image.begin() + std::ptrdiff_t(from),
                                                 image.begin() + std::ptrdiff_t(std::min(image.size(), from + slice))));
    }
};

struct Reading {
    TransferOutcome outcome;
    Bytes image;
};

// Asks for a read target, so no programming test is made. If no target is found, the test fails
// and the result is Failed with no bytes.
Reading Read(ImageTransferFixture& f, const ImageTransferKind& kind, RecordingProgress& progress)
{
    TargetChooser chooser = f.Chooser();
    const auto target = chooser.ForImage(kind, false);
    EXPECT_TRUE(target);
    if (!target)
        return {TransferOutcome::Failed, {}};
    Reading r;
    r.outcome = BlockReader(*target.port, target.address, kind, f.ui, progress).Read(r.image);
    return r;
}

} // namespace

TEST(ImageTransfer, BlockReaderCollectsTheAnnouncedImage)
{
    ImageTransferFixture f;
    ASSERT_TRUE(f.doc->SetArmAddress(0, 7));
    const Bytes image = Image(40);
    f.binary = Holder(image);
    RecordingProgress progress;
    const Reading r = Read(f, SampleKind(), progress);
    EXPECT_EQ(r.outcome, TransferOutcome::Complete);
    EXPECT_EQ(r.image, image);
    EXPECT_TRUE(f.ui.messages.empty()) << f.ui.messages.front();
    EXPECT_EQ(progress.caption, "Reading Sample...");
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Uploading..."}));
    EXPECT_EQ(progress.upper, 40);
    EXPECT_EQ(progress.pos, 40);
    // Block 0, then 1..3, each "SV " 04 F0 and the block number to address 7.
    ASSERT_EQ(f.controller->binaryRequests.size(), 4u);
    for (std::uint8_t n = 0; n < 4; ++n) {
        EXPECT_EQ(f.controller->binaryRequests[n].first, 7);
        EXPECT_EQ(f.controller->binaryRequests[n].second, (Bytes{'S', 'V', ' ', 0x04, 0xF0, 0, n}));
    }
    const auto texts = f.controller->Texts();
    // The read path must never send the programming test that writes need.
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), "PC SY 111 0") == texts.end())
        << "reading makes no programming test";
}

TEST(ImageTransfer, BlockReaderRefusesWhatItCannotTake)
{
    const Bytes image = Image(40);
    struct Case {
        const char* what;
        std::function<void(Holder&)> vary;
        std::vector<std::string> messages;
        // 1 means it stopped after block 0, 2 after the first data block, and 4 after every block.
        std::size_t requests; // binary requests sent
    } cases[] = {
        {"size above the kind's limit",
         [](Holder& h) { h.announced = 101; },
         {"The sample in the Tarnvale III is 101 bytes long; at most 100 bytes can be read."},
         1},
        {"block 0 too short for size and CRC",
         [](Holder& h) { h.blockZero = {0, 0, 0, 40, 1, 2, 3}; },
         {"Error on COM1: - Protocol error in response"},
         1},
        {"a data block without data",
         [](Holder& h) { h.emptyBlocks = true; },
         {"Error on COM1: - Protocol error in response"},
         2},
        {"a data reply shorter than its head and status",
         [](Holder& h) { h.shortBlocks = true; },
         {"Error on COM1: - Protocol error in response"},
         2},
        {"a data block refused",
         [](Holder& h) { h.blockStatus = 0x8001; },
         {"Error during read -  - Block Not Found"},
         2},
        {"CRC that does not match",
         [](Holder& h) { h.crc ^= 1; },
         {"CRC of returned sample does not match expected value."},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageTransferFixture f;
        Holder holder(image);
        c.vary(holder);
        f.binary = holder;
        RecordingProgress progress;
        const Reading r = Read(f, SampleKind(), progress);
        EXPECT_EQ(r.outcome, TransferOutcome::Failed);
        EXPECT_EQ(f.ui.messages, c.messages);
        EXPECT_EQ(f.controller->binaryRequests.size(), c.requests);
        // Even in failed cases, the collected bytes never go past the kind's 100-byte limit.
        EXPECT_LE(r.image.size(), 100u) << "never more than the kind's limit";
    }
}

TEST(ImageTransfer, BlockReaderChecksOnlyTheAnnouncedBytesAndStopsOnCancel)
{
    // The last block carries more than the image: the CRC covers the announced bytes only.
    ImageTransferFixture f;
    // With 16-byte slices, three blocks bring 48 bytes, three more than the 45 announced. The
    // result and the CRC keep only the first 45.
    Holder holder(Image(50));
    holder.announced = 45;
    holder.crc = ImageTransferFixture::Crc(Bytes(holder.image.begin(), holder.image.begin() + 45));
    f.binary = holder;
    RecordingProgress progress;
    Reading r = Read(f, SampleKind(), progress);
    EXPECT_EQ(r.outcome, TransferOutcome::Complete);
    EXPECT_EQ(r.image, Bytes(holder.image.begin(), holder.image.begin() + 45));

    // Cancelled while the request for the second block is on the line (the window's events
    // are handled then): no message, nothing more asked for after that block.
    ImageTransferFixture g;
    g.binary = Holder(Image(80));
    RecordingProgress cancelling;
    // Three pumps in, the request for block 2 is on the line. Only block 0, block 1 and that block
    // 2 request are sent.
    cancelling.cancelAfterPumps = 3;
    r = Read(g, SampleKind(), cancelling);
    EXPECT_EQ(r.outcome, TransferOutcome::Cancelled);
    EXPECT_TRUE(g.ui.messages.empty());
    EXPECT_EQ(g.controller->binaryRequests.size(), 3u);
}

TEST(ImageTransfer, ChooserAsksWhichConfigurationAndChecksTheKindsConditions)
{
    ImageTransferFixture f;
    ImageTransferKind kind = SampleKind();

    // None open: nothing, silently.
    EXPECT_FALSE(TargetChooser({}, f.ports, f.ui).ForImage(kind, true));
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(f.ui.lists.empty());

    // Two open: the person picks; no choice ends silently.
    auto other = f.NewDocument();
    other->SetPort(2);
    ASSERT_TRUE(other->SetArmAddress(0, 12));
    other->SetTitle("A-VERY-LONG-TITLE.T3X");
    TargetChooser two({f.doc.get(), other.get()}, f.ports, f.ui);
    // The first prompt is dismissed (nullopt) and gives no target. The second picks index 0, the
    // fixture's own document.
    f.ui.choices = {std::nullopt, 0};
    EXPECT_FALSE(two.ForImage(kind, false));
    // Each entry is the title cut to 12 characters and padded with a space, then the port and
    // address. The fixture's document shows address 1.
    EXPECT_EQ(f.ui.lists.front(), (std::vector<std::string>{"SITE.T3X     \t\t(Com1,  Address 1)",
                                                            "A-VERY-LONG- \t\t(Com2,  Address 12)"}));
    const auto chosen = two.ForImage(kind, false);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen.doc, f.doc.get());
    EXPECT_TRUE(f.ui.messages.empty());

    // Writing asks for full access: a refused programming test ends it with the port's box.
    f.locked = true;
    EXPECT_TRUE(f.Chooser().ForImage(kind, false)) << "reading needs no programming";
    EXPECT_FALSE(f.Chooser().ForImage(kind, true));
    EXPECT_EQ(f.ui.messages, (std::vector<std::string>{"Command Rejected -  - Must be in Program Mode"}));
    f.locked = false;

    // A kind that needs this program's model and revision.
    f.ui.messages.clear();
    // With the fixture's usual "GP" answer, the check passes; replacing only that answer makes it
    // fail with the kind's message.
    kind.sameModelRevision = "Sample read/dump requires the same type/revision.";
    EXPECT_TRUE(f.Chooser().ForImage(kind, true));
    auto answer = f.controller->answer;
    f.controller->answer = [answer](int a, const std::string& t) {
        return t == "GP" ? std::optional<std::string>("GP EBCA0832") : answer(a, t); // revision 10.25
    };
    EXPECT_FALSE(f.Chooser().ForImage(kind, true));
    EXPECT_EQ(f.ui.messages.back(), "Sample read/dump requires the same type/revision.");
}

TEST(ImageTransfer, ChooserNeedsTheMinicomputerProtocol)
{
    ImageTransferFixture f;
    f.doc->SetProtocol(CTarn3Doc::Terminal);
    EXPECT_FALSE(f.Chooser().ForImage(SampleKind(), false));
    EXPECT_EQ(f.ui.messages.back(), "Minicomputer Mode Required for this function");
    // The protocol is checked before any binary request goes out.
    EXPECT_TRUE(f.controller->binaryRequests.empty());
}

namespace {

// Writes `packets` (each fed to the CRC whole) and a final packet "SV " 00 + CRC.
TransferOutcome Write(ImageTransferFixture& f, const ImageTransferKind& kind, const std::vector<Bytes>& packets,
                      RecordingProgress& progress)
{
    TargetChooser chooser = f.Chooser();
    const auto target = chooser.ForImage(kind, true);
    if (!target)
        return TransferOutcome::Failed;
    PacketWriter w(*target.port, target.address, kind, progress);
    int total = 1;
    for (const Bytes& p : packets)
        total += int(p.size());
    TransferOutcome outcome = w.Begin(total);
    for (std::size_t i = 0; i < packets.size() && outcome == TransferOutcome::Complete; ++i)
        outcome = w.Send(w.Head(), packets[i], "Error writing data - ");
    if (outcome == TransferOutcome::Complete)
        outcome = w.Finish(Bytes{'S', 'V', ' '}, Bytes{0});
    if (outcome == TransferOutcome::Complete)
        w.EndProgramming();
    return outcome;
}

} // namespace

TEST(ImageTransfer, PacketWriterSendsPacketsAndTheCrcOfTheirBytes)
{
    ImageTransferFixture f;
    // Every request, the final one included, is accepted with status 0.
    f.binary = [](const Bytes& request) { return ImageTransferFixture::Reply(request, 0); };
    const std::vector<Bytes> packets = {Image(10), Image(5)};
    RecordingProgress progress;
    EXPECT_EQ(Write(f, SampleKind(), packets, progress), TransferOutcome::Complete);
    EXPECT_TRUE(f.ui.messages.empty());

    Bytes all = packets[0];
    all.insert(all.end(), packets[1].begin(), packets[1].end());
    all.push_back(0);
    const std::uint32_t crc = ImageTransferFixture::Crc(all);
    const auto& sent = f.controller->binaryRequests;
    // The four requests are initiate, the two data packets and the final packet with the CRC.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].second, (Bytes{'S', 'V', ' ', 0x04, 0xF1}));
    Bytes first{'S', 'V', ' ', 0x04, 0xF1};
    first.insert(first.end(), packets[0].begin(), packets[0].end());
    EXPECT_EQ(sent[1].second, first);
    EXPECT_EQ(sent[3].second, (Bytes{'S', 'V', ' ', 0, std::uint8_t(crc >> 24), std::uint8_t(crc >> 16),
                                     std::uint8_t(crc >> 8), std::uint8_t(crc)}));
    EXPECT_EQ(progress.caption, "Downloading Sample...");
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Sending..."}));
    // The range is the helper's total: 10 + 5 + 1.
    EXPECT_EQ(progress.upper, 16);
    EXPECT_EQ(progress.pos, 16) << "one step per byte of the CRC";
    EXPECT_EQ(f.controller->Texts().back(), "LO");
}

TEST(ImageTransfer, PacketWriterFailuresAndCancel)
{
    struct Case {
        const char* what;
        std::uint16_t finalStatus;
        bool finalLate;
        bool retry;
        int cancelAfterPumps;
        TransferOutcome outcome;
        std::vector<std::string> messages;
    } cases[] = {
        {"final packet refused",
         0x8006,
         false,
         false,
         -1,
         TransferOutcome::Failed,
         {"Error in response to final packet -  - Bad CRC"}},
        {"final reply late, no retry",
         0,
         true,
         false,
         -1,
         TransferOutcome::Failed,
         {"Error on COM1: - Timeout waiting for response"}},
        {"final reply late, awaited once more", 0, true, true, -1, TransferOutcome::Complete, {}},
        {"cancelled while the first packet is on the line", 0, false, false, 2, TransferOutcome::Cancelled, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageTransferFixture f;
        // A final packet has byte 3 equal to 00. When `finalLate` is set, it makes LateStream time
        // out on one read even though a reply is waiting.
        f.binary = [&](const Bytes& request) {
            const bool final = request.size() > 3 && request[3] == 0;
            if (final && c.finalLate)
                *f.lateReads = 1;
            return ImageTransferFixture::Reply(request, final ? c.finalStatus : 0);
        };
        ImageTransferKind kind = SampleKind();
        // With a retry, the single timeout is absorbed and the late reply is still taken.
        kind.retryFinalOnTimeout = c.retry;
        RecordingProgress progress;
        progress.cancelAfterPumps = c.cancelAfterPumps;
        EXPECT_EQ(Write(f, kind, {Image(10), Image(5)}, progress), c.outcome);
        EXPECT_EQ(f.ui.messages, c.messages);
        const bool ended = !f.controller->Texts().empty() && f.controller->Texts().back() == "LO";
        EXPECT_EQ(ended, c.outcome == TransferOutcome::Complete) << "\"LO\" only after a complete write";
        // The cancel during the first data packet leaves only initiate and that packet sent. No
        // final packet and no "LO" follow.
        if (c.outcome == TransferOutcome::Cancelled) {
            EXPECT_EQ(f.controller->binaryRequests.size(), 2u) << "nothing sent after the cancel";
        }
    }
}
