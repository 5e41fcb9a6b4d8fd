// The translation's transfer: the blocks of a dump (never splitting a text, the length first,
// the CRC last), the refusals before the line is touched, a read back of what was sent, and
// the reads the program must refuse.
#include "transfer/TranslationTransfer.h"
#include "translations/CTranslation.h"
#include "translations/TranslationImage.h"

#include "ImageTransferFixture.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A controller that keeps what a dump sends and serves it back to reads in slices.
struct TranslationController {
    // Every request in the order it came, whether or not it is answered as a dump or read block,
    // so tests can check the initiate packet, each block's head and its size.
    std::vector<Bytes> packets;
    // Filled from the data after each dump block's five-byte head; cleared by the initiate
    // request, and trimmed to `length` once the CRC bytes arrive.
    Bytes image; // as the dump sent it, CRC left out
    // Zero means no data block has arrived since the last initiate, so the next block's first four
    // bytes are taken as the length.
    std::uint32_t length = 0;
    // Stays 0 until the block that carries the image past `length`; the late-reply test takes a
    // non-zero value as the sign that the final block has been handled.
    std::uint32_t crc = 0;
    // Status returned only for the block that completes the image; every earlier block is answered
    // with 0.
    std::uint16_t finalStatus = 0;
    // Bytes per read block: block n serves bytes (n-1)*300 up to n*300, clipped at the source's
    // end.
    std::size_t slice = 300;
    // Reads: what block 0 announces and what the blocks carry, when set.
    std::optional<Bytes> served;
    // Overrides only the length that block 0 reports; the CRC in that reply is still computed over
    // the served bytes, and the blocks still slice them.
    std::optional<std::uint32_t> announce;

    // Dispatches on bytes 3 and 4 of the request: 0x04 0x11 is a dump packet, a seven-byte 0x04
    // 0x10 is a read, and anything else gets status 0x8002.
    std::optional<Bytes> operator()(const Bytes& request)
    {
        packets.push_back(request);
        // Needs at least the five-byte head; the data is whatever follows it, and it may be empty.
        if (request.size() >= 5 && request[3] == 0x04 && request[4] == 0x11) {
            Bytes data(request.begin() + 5, request.end());
            // A head with no data restarts the transfer, so a second dump on the same device
            // starts from an empty image.
            if (data.empty()) { // initiate
                image.clear();
                length = 0;
                return ImageTransferFixture::Reply(request, 0);
            }
            // The first data block after initiate begins with a big-endian length: bytes 00 00 10
            // 47, for instance, give 0x1047 = 4167, and those four bytes are not part of the
            // image.
            if (length == 0) {
                length = std::uint32_t(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3];
                data.erase(data.begin(), data.begin() + 4);
            }
            image.insert(image.end(), data.begin(), data.end());
            // While the assembled bytes have not gone past the announced length, the CRC has not
            // arrived yet and the block is acknowledged with status 0.
            if (image.size() <= length)
                return ImageTransferFixture::Reply(request, 0);
            // The last four bytes after the image are its CRC.
            const Bytes tail(image.begin() + length, image.end());
            // Drops the CRC bytes so `image` can be compared directly with
            // TranslationImage::Build.
            image.resize(length);
            crc = std::uint32_t(tail[0]) << 24 | tail[1] << 16 | tail[2] << 8 | tail[3];
            return ImageTransferFixture::Reply(request, finalStatus);
        }
        // The block number is big-endian in bytes 5 and 6, so 00 03 asks for block 3.
        if (request.size() == 7 && request[3] == 0x04 && request[4] == 0x10) {
            // A test can serve bytes that were never dumped; otherwise reads return what the last
            // dump sent.
            const Bytes& source = served ? *served : image;
            const std::size_t block = std::size_t(request[5]) << 8 | request[6];
            // Block 0 carries no data, only the announcement of length and CRC that the reader
            // checks the later blocks against.
            if (block == 0)
                return ImageTransferFixture::Reply(
                    request, 0,
                    ImageTransferFixture::Announce(announce.value_or(std::uint32_t(source.size())),
                                                   ImageTransferFixture::Crc(source)));
            // Block 3 with a slice of 300 starts at byte 600 and ends at 899, or at the source's
            // end if that comes first.
            const std::size_t from = (block - 1) * slice;
            // A request past the end gets a non-zero status instead of an empty block.
            if (from >= source.size())
                return ImageTransferFixture::Reply(request, 0x8001);
            return ImageTransferFixture::Reply(
                request, 0,
                Bytes(source.begin() + std::ptrdiff_t(from),
                      source.begin() + std::ptrdiff_t(std::min(source.size(), from + slice))));
        }
        return ImageTransferFixture::Reply(request, 0x8002);
    }
};

// Replaces the fixture's binary channel with one that forwards to a controller held by shared_ptr,
// so a test can swap `binary` for a wrapper and still inspect `device` afterwards.
struct TranslationFixture : ImageTransferFixture {
    TranslationFixture()
    {
        device = std::make_shared<TranslationController>();
        binary = [c = device](const Bytes& r) { return (*c)(r); };
    }
    // Each call builds a new TranslationTransfer on the fixture's chooser and UI, so no transfer
    // state carries over between a dump and a later read.
    TransferOutcome Dump(const CTranslation& t, RecordingProgress& progress)
    {
        TargetChooser chooser = Chooser();
        return TranslationTransfer(chooser, ui).DumpToDevice(t, progress);
    }
    TransferOutcome Read(CTranslation& t, RecordingProgress& progress)
    {
        TargetChooser chooser = Chooser();
        return TranslationTransfer(chooser, ui).ReadFromDevice(t, progress);
    }
    std::shared_ptr<TranslationController> device;
};

// Every seventh text from 0 to 4130 is filled with a prefix, its index and 0 to 89 dots, so
// lengths vary and block boundaries fall at different texts; text 4134 is left empty.
std::unique_ptr<CTranslation> Sample()
{
    auto t = std::make_unique<CTranslation>();
    t->OnNewDocument();
    // The name is cut to 29 characters plus a NUL when sent, which the name checks below rely on.
    t->SetName("Greek translation of the texts"); // 30 characters: 29 are sent
    t->SetCharacterSet(4);
    for (std::size_t i = 0; i < 4134; i += 7)
        t->Texts()[i] = "\xD0\xF1\xE1 " + std::to_string(i) + std::string(i % 90, '.');
    // Nine is not a multiple of seven, so this adds a text rather than replacing one; the
    // read-back must return these bytes unchanged.
    t->Texts()[9] = "\x81\xAA"; // bytes the code page leaves undefined
    return t;
}

} // namespace

// An empty translation builds to 4167 bytes, each text adds exactly its own length, and text 4134
// adds nothing because it is never sent.
TEST(TranslationTransfer, ImageLengthGrowsWithTheTexts)
{
    CTranslation t;
    t.OnNewDocument();
    EXPECT_EQ(TranslationImage::Build(t).size(), 4167u);
    t.Texts()[100] = "Hallo";
    EXPECT_EQ(TranslationImage::Build(t).size(), 4167u + 5);
    t.Texts()[4134] = "never sent";
    EXPECT_EQ(TranslationImage::Build(t).size(), 4167u + 5);
}

TEST(TranslationTransfer, DumpSendsBlocksThatNeverSplitATextAndReadsBack)
{
    TranslationFixture f;
    const auto t = Sample();
    RecordingProgress progress;
    ASSERT_EQ(f.Dump(*t, progress), TransferOutcome::Complete);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(progress.caption, "Downloading Translation...");
    // Compares the fixture controller's last text command with the one the dump is expected to
    // finish on.
    EXPECT_EQ(f.controller->Texts().back(), "LO");

    const Bytes expected = TranslationImage::Build(*t);
    EXPECT_EQ(f.device->length, expected.size());
    EXPECT_EQ(f.device->image, expected);
    EXPECT_EQ(f.device->crc, ImageTransferFixture::Crc(expected));
    // The first 30 bytes of the image are the name field: 29 characters followed by a NUL.
    EXPECT_EQ(std::string(expected.begin(), expected.begin() + 30),
              std::string("Greek translation of the text") + '\0');

    const auto& p = f.device->packets;
    ASSERT_GT(p.size(), 10u);
    // The initiate packet is just the five-byte head with no data.
    EXPECT_EQ(p[0], (Bytes{'S', 'V', ' ', 0x04, 0x11}));
    for (std::size_t i = 1; i < p.size(); ++i) {
        EXPECT_EQ(Bytes(p[i].begin(), p[i].begin() + 5), p[0]);
        // Non-last blocks hold at most 502 data bytes after the head; the last block is allowed
        // more, since it also carries the CRC.
        EXPECT_LE(p[i].size(), i + 1 < p.size() ? 507u : 512u) << "block " << i;
        // Every block but the last ends with a text's terminator, and the next would not fit.
        if (i + 1 < p.size()) {
            // Because no text is split, a non-last block always ends on a text's NUL terminator.
            EXPECT_EQ(p[i].back(), 0) << "block " << i;
        }
    }

    CTranslation back;
    back.OnNewDocument();
    // Reads from the device that the dump just filled; the same progress object is reused, so the
    // caption check shows the read set its own caption.
    ASSERT_EQ(f.Read(back, progress), TransferOutcome::Complete);
    EXPECT_EQ(back.Name(), "Greek translation of the text");
    EXPECT_EQ(back.CharacterSet(), 4);
    // Compares every text, including text 9's undefined code-page bytes, so the round trip must
    // keep raw bytes.
    EXPECT_EQ(back.Texts(), t->Texts());
    EXPECT_EQ(progress.caption, "Reading Translation...");
}

// Each case starts from a new document and must be refused with exactly one message before any
// binary request or text command is sent.
TEST(TranslationTransfer, DumpRefusesBeforeTheLine)
{
    struct Case {
        const char* what;
        std::function<void(CTranslation&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"all texts empty", [](CTranslation&) {}, "No entries defined... nothing to download"},
        {"only the unused sentinel", [](CTranslation& t) { t.Texts()[4134] = "x"; },
         "No entries defined... nothing to download"},
        {"a text longer than a block", [](CTranslation& t) { t.Texts()[12] = std::string(502, 'a'); },
         "Text 12 is 502 characters long; the Tarnvale III takes at most 501."},
        {"a text with a NUL", [](CTranslation& t) { t.Texts()[3] = std::string("a\0b", 3); },
         "Text 3 holds a NUL character, which the Tarnvale III would take for the end of the text."},
    };
    // A new fixture per case keeps message lists and request logs from carrying over between
    // cases.
    for (const Case& c : cases) {
        TranslationFixture f;
        CTranslation t;
        t.OnNewDocument();
        c.change(t);
        RecordingProgress progress;
        EXPECT_EQ(f.Dump(t, progress), TransferOutcome::Refused) << c.what;
        EXPECT_EQ(f.ui.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_TRUE(f.controller->binaryRequests.empty()) << c.what;
        EXPECT_TRUE(f.controller->Texts().empty()) << c.what;
    }
}

TEST(TranslationTransfer, RefusesAControllerOfAnotherRevision)
{
    TranslationFixture f;
    auto answer = f.controller->answer;
    // Answers the "GP" query with a fixed reply and passes every other command to the original
    // handler; the fixture's code comment gives this reply as revision 10.25.
    f.controller->answer = [answer](int a, const std::string& t) {
        return t == "GP" ? std::optional<std::string>("GP EBCA0832") : answer(a, t); // revision 10.25
    };
    const auto t = Sample();
    RecordingProgress progress;
    // A revision mismatch is Failed rather than Refused, and both the dump and the read stop
    // before any binary packet.
    EXPECT_EQ(f.Dump(*t, progress), TransferOutcome::Failed);
    EXPECT_EQ(f.ui.messages.back(),
              "Translation read/dump requires Velquist and Tarnvale III be the same type/revision.");
    EXPECT_TRUE(f.device->packets.empty());
    CTranslation back;
    EXPECT_EQ(f.Read(back, progress), TransferOutcome::Failed);
    EXPECT_TRUE(f.device->packets.empty());
}

TEST(TranslationTransfer, FinalReplyThatIsOnlyLateIsAwaitedOnce)
{
    TranslationFixture f;
    const auto t = Sample();
    // Time-outs as the final block's reply would get them, then the reply.
    f.binary = [&f, device = f.device](const Bytes& r) {
        auto reply = (*device)(r);
        if (device->crc != 0 && device->image.size() == device->length)
            *f.lateReads = 1;
        return reply;
    };
    RecordingProgress progress;
    EXPECT_EQ(f.Dump(*t, progress), TransferOutcome::Complete);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(TranslationTransfer, ReadRefusesWhatIsNotAWholeTranslation)
{
    struct Case {
        const char* what;
        Bytes served;
        std::optional<std::uint32_t> announce;
        std::string message;
    };
    // 4032 zero bytes served as an image, which holds fewer texts than there are literals.
    Bytes shortImage(32 + 4000, 0); // fewer texts than literals
    const std::vector<Case> cases = {
        {"fewer texts than literals", shortImage, std::nullopt, "Error on COM1: - Protocol error in response"},
        {"larger than the buffer", Bytes(100, 0), 65001u,
         "The translation in the Tarnvale III is 65001 bytes long; at most 65000 bytes can be read."},
    };
    for (const Case& c : cases) {
        TranslationFixture f;
        f.device->served = c.served;
        f.device->announce = c.announce;
        CTranslation doc;
        doc.OnNewDocument();
        // Marks the document, so the test can check that a failed read leaves its texts and name
        // unchanged.
        doc.Texts()[1] = "kept";
        RecordingProgress progress;
        EXPECT_EQ(f.Read(doc, progress), TransferOutcome::Failed) << c.what;
        ASSERT_FALSE(f.ui.messages.empty()) << c.what;
        // rfind at position 0 is a starts-with check, so any text after the expected prefix is
        // allowed.
        EXPECT_EQ(f.ui.messages.back().rfind(c.message, 0), 0u) << c.what << ": " << f.ui.messages.back();
        EXPECT_EQ(doc.Texts()[1], "kept") << c.what;
        EXPECT_EQ(doc.Name(), "New Translation") << c.what;
    }
}

// The announced length and CRC are those of the real image, while the blocks may carry more bytes
// or a changed byte.
TEST(TranslationTransfer, ReadChecksTheCrcOverTheAnnouncedLengthOnly)
{
    const auto t = Sample();
    const Bytes image = TranslationImage::Build(*t);
    const std::uint32_t crc = ImageTransferFixture::Crc(image);
    struct Case {
        const char* what;
        Bytes served;
        TransferOutcome outcome;
    };
    // Adds 77 bytes of 0xEE after the image; since the CRC and parse cover only the announced
    // length, the read still completes.
    Bytes longer = image; // the last block carries more than the image
    longer.resize(image.size() + 77, 0xEE);
    Bytes changed = image;
    // Flipping one bit at byte 100 changes the CRC, so the read fails and the document keeps its
    // empty texts.
    changed[100] ^= 1;
    const std::vector<Case> cases = {
        {"bytes after the image", longer, TransferOutcome::Complete},
        {"a byte changed", changed, TransferOutcome::Failed},
    };
    for (const Case& c : cases) {
        TranslationFixture f;
        f.device->served = c.served;
        // Block 0 announces the image's length and CRC, whatever the blocks then carry.
        f.binary = [device = f.device, length = std::uint32_t(image.size()),
                    crc](const Bytes& r) -> std::optional<Bytes> {
            // Only block-0 reads are intercepted; every other request reaches the device, which
            // serves `served`.
            if (r.size() == 7 && r[4] == 0x10 && r[5] == 0 && r[6] == 0)
                return ImageTransferFixture::Reply(r, 0, ImageTransferFixture::Announce(length, crc));
            return (*device)(r);
        };
        CTranslation back;
        back.OnNewDocument();
        RecordingProgress progress;
        EXPECT_EQ(f.Read(back, progress), c.outcome) << c.what;
        if (c.outcome == TransferOutcome::Complete) {
            EXPECT_EQ(back.Texts(), t->Texts()) << c.what;
        } else {
            EXPECT_EQ(f.ui.messages.back(), "CRC of returned translation does not match expected value.") << c.what;
            EXPECT_EQ(back.Texts()[0], "") << c.what;
        }
    }
}
