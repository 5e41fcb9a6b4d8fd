// The driver database's transfer: the packets of a download byte for byte (the 507-byte
// limit, the length in the first packet, the CRC after the extra 0), the refusals, a cancel,
// and a read back of what was sent.
#include "database/CDatabase.h"
#include "database/DatabaseImage.h"
#include "transfer/DatabaseTransfer.h"

#include "ImageTransferFixture.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A controller that keeps what a download sends and serves it back in slices of 40 bytes.
struct DatabaseController {
    std::vector<Bytes> packets; // every "SV " request, whole
    // Holds the record image bytes, filled up to length; together with crc they rebuild the whole
    // download.
    Bytes image;
    Bytes crc; // the bytes after the announced length
    // Is the 32-bit length from the first data packet; every byte past it goes to crc.
    std::uint32_t length = 0;
    // Is set once the length has been read, so later packets are taken as data only.
    bool started = false;
    // Is the status given to data packets once CRC bytes have arrived; the default 0 lets the last
    // packet succeed.
    std::uint16_t finalStatus = 0;
    // Flips the low bit of the CRC announced on a block-0 read.
    bool wrongCrc = false;

    std::optional<Bytes> operator()(const Bytes& request)
    {
        packets.push_back(request);
        // 0x04 0x19 after the "SV " head marks a download. A bare 5-byte request starts one and
        // clears everything received before.
        if (request.size() >= 5 && request[3] == 0x04 && request[4] == 0x19) {
            if (request.size() == 5) { // initiate
                image.clear(), crc.clear(), started = false;
                return ImageTransferFixture::Reply(request, 0);
            }
            auto at = request.begin() + 5;
            if (!started) {
                // Big-endian: the bytes 0, 0, 0, 11 give a length of 11.
                length = std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
                at += 4;
                started = true;
            }
            for (; at != request.end(); ++at)
                (image.size() < length ? image : crc).push_back(*at);
            // Answers status 0 while only image bytes have come and finalStatus once the CRC is
            // in, which lets a test refuse exactly the last packet.
            return ImageTransferFixture::Reply(request, crc.empty() ? 0 : finalStatus);
        }
        // 0x04 0x18 with a two-byte block number is a read. Block 0 answers with the length and
        // CRC of what was stored.
        if (request.size() == 7 && request[3] == 0x04 && request[4] == 0x18) {
            const std::size_t block = std::size_t(request[5]) << 8 | request[6];
            if (block == 0)
                return ImageTransferFixture::Reply(
                    request, 0,
                    ImageTransferFixture::Announce(std::uint32_t(image.size()),
                                                   ImageTransferFixture::Crc(image) ^ (wrongCrc ? 1u : 0u)));
            // Block n serves bytes (n-1)*40 up to n*40. Block 2 of a 1421-byte image is bytes 40
            // to 79, and the last block is cut at the image's end.
            const std::size_t from = (block - 1) * 40;
            if (from >= image.size())
                return ImageTransferFixture::Reply(request, 0x8001);
            return ImageTransferFixture::Reply(
                request, 0,
                Bytes(image.begin() + std::ptrdiff_t(from),
                      image.begin() + std::ptrdiff_t(std::min(image.size(), from + 40))));
        }
        // Any other request is refused with a non-zero status.
        return ImageTransferFixture::Reply(request, 0x8002);
    }
};

struct DatabaseFixture : ImageTransferFixture {
    DatabaseFixture()
    {
        device = std::make_shared<DatabaseController>();
        // The lambda holds its own share of the controller, so device still works after a test
        // replaces binary.
        binary = [c = device](const Bytes& r) { return (*c)(r); };
    }
    TransferOutcome Dump(const CDatabase& db, RecordingProgress& progress)
    {
        // Builds a fresh chooser from the fixture's configuration for each transfer.
        TargetChooser chooser = Chooser();
        return DatabaseTransfer(chooser, ui).DumpToDevice(db, progress);
    }
    TransferOutcome Read(CDatabase& db, RecordingProgress& progress)
    {
        TargetChooser chooser = Chooser();
        return DatabaseTransfer(chooser, ui).ReadFromDevice(db, progress);
    }
    std::shared_ptr<DatabaseController> device;
};

// `count` records of 70 characters each: "NNNN,<name>,,,0001".
std::unique_ptr<CDatabase> Cards(int count)
{
    auto db = std::make_unique<CDatabase>();
    db->OnNewDocument();
    for (int i = 0; i < count; ++i) {
        // Eight bytes hold four hex digits and the terminating 0 for any count below 65536.
        char key[8];
        std::snprintf(key, sizeof key, "%04X", i);
        // Keys are hex numbers counting up, so each insert lands at the end. 4 + 1 + 58 + 7 gives
        // the 70 characters.
        db->InsertSorted(std::string(key) + "," + std::string(58, 'n') + ",,,0001");
    }
    return db;
}

std::uint32_t BigEndian(const Bytes& b, std::size_t at)
{
    // Reads four bytes big-endian, starting at index at.
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

} // namespace

TEST(DatabaseTransfer, OneRecordIsOnePacketWithLengthAndCrc)
{
    DatabaseFixture f;
    CDatabase db;
    // Nine characters; with its 0 and the extra 0, the image is 11 bytes.
    db.InsertSorted("A,,,,0000");
    RecordingProgress progress;
    ASSERT_EQ(f.Dump(db, progress), TransferOutcome::Complete);
    EXPECT_TRUE(f.ui.messages.empty());
    const auto& p = f.device->packets;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], (Bytes{'S', 'V', ' ', 0x04, 0x19}));
    // Head, L = 11, the record and its 0, the extra 0, the CRC of those 11 bytes.
    const Bytes image = DatabaseImage::Build(db);
    Bytes expected{'S', 'V', ' ', 0x04, 0x19, 0, 0, 0, 11};
    expected.insert(expected.end(), image.begin(), image.end());
    const std::uint32_t crc = ImageTransferFixture::Crc(image);
    for (int shift : {24, 16, 8, 0})
        expected.push_back(std::uint8_t(crc >> shift));
    EXPECT_EQ(p[1], expected);
    // A completed download ends with LO.
    EXPECT_EQ(f.controller->Texts().back(), "LO");
    EXPECT_EQ(progress.caption, "Downloading Database...");
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Sending..."}));
    // The progress range is the image length, 11.
    EXPECT_EQ(progress.upper, 11);
}

TEST(DatabaseTransfer, PacketsStayWithin507BytesBeforeTheCrc)
{
    DatabaseFixture f;
    const auto db = Cards(20); // 20 records of 71 bytes with their 0
    RecordingProgress progress;
    ASSERT_EQ(f.Dump(*db, progress), TransferOutcome::Complete);
    const auto& p = f.device->packets;
    // 9 + 7 * 71 = 506 fits, an eighth record would not; later packets have a 5-byte head.
    ASSERT_EQ(p.size(), 1u + 3u);
    EXPECT_EQ(p[1].size(), 506u);
    // The announced length covers the 20 records with their 0s plus the extra 0: 1421.
    EXPECT_EQ(BigEndian(p[1], 5), 20u * 71u + 1u);
    // The second data packet takes the next seven records: 5 + 497 = 502 bytes.
    EXPECT_EQ(p[2].size(), 5u + 7u * 71u);
    EXPECT_EQ(p[3].size(), 5u + 6u * 71u + 1u + 4u) << "the last records, the extra 0 and the CRC";
    for (const Bytes& packet : p)
        EXPECT_LE(packet.size(), DatabaseTransfer::kMaxPacket + 5);
    EXPECT_EQ(f.device->image, DatabaseImage::Build(*db));
    EXPECT_EQ(BigEndian(f.device->crc, 0), ImageTransferFixture::Crc(f.device->image));
}

TEST(DatabaseTransfer, DownloadRefusalsAndFailures)
{
    struct Case {
        const char* what;
        std::function<void(DatabaseFixture&, CDatabase&)> vary;
        TransferOutcome outcome;
        std::vector<std::string> messages;
        // Counts the requests that reached the controller. In the refused case these are the
        // initiate and the one data packet, which carried the CRC and got 0x8006.
        std::size_t packets;
    } cases[] = {
        {"no records",
         [](DatabaseFixture&, CDatabase& db) { db.Clear(); },
         TransferOutcome::Refused,
         {"No entries defined... nothing to download"},
         0},
        {"Terminal protocol",
         [](DatabaseFixture& f, CDatabase&) { f.doc->SetProtocol(CTarn3Doc::Terminal); },
         TransferOutcome::Failed,
         {"Minicomputer Mode Required for this function"},
         0},
        {"final packet refused",
         [](DatabaseFixture& f, CDatabase&) { f.device->finalStatus = 0x8006; },
         TransferOutcome::Failed,
         {"Error downloading database -  - Bad CRC"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseFixture f;
        CDatabase db;
        db.InsertSorted("A,,,,0000");
        // Is applied before the dump, so each case differs from the working setup in one way only.
        c.vary(f, db);
        RecordingProgress progress;
        EXPECT_EQ(f.Dump(db, progress), c.outcome);
        EXPECT_EQ(f.ui.messages, c.messages);
        EXPECT_EQ(f.device->packets.size(), c.packets);
        const auto texts = f.controller->Texts();
        // LO is sent only after a completed download.
        EXPECT_TRUE(std::find(texts.begin(), texts.end(), "LO") == texts.end()) << "no \"LO\" after a failure";
    }
}

TEST(DatabaseTransfer, NoConfigurationEndsSilently)
{
    DatabaseFixture f;
    // An empty configuration list gives the chooser no target, so both directions return Nothing
    // without a message.
    TargetChooser none({}, f.ports, f.ui);
    RecordingProgress progress;
    CDatabase db;
    db.InsertSorted("A,,,,0000");
    EXPECT_EQ(DatabaseTransfer(none, f.ui).DumpToDevice(db, progress), TransferOutcome::Nothing);
    EXPECT_EQ(DatabaseTransfer(none, f.ui).ReadFromDevice(db, progress), TransferOutcome::Nothing);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(DatabaseTransfer, CancelStopsBeforeTheNextPacket)
{
    DatabaseFixture f;
    RecordingProgress cancelling;
    cancelling.cancelAfterPumps = 2; // while the first packet is on the line
    EXPECT_EQ(f.Dump(*Cards(20), cancelling), TransferOutcome::Cancelled);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.device->packets.size(), 2u) << "initiate and the first packet";
}

TEST(DatabaseTransfer, DumpThenReadBackGivesTheSameFile)
{
    DatabaseFixture f;
    const auto db = Cards(20);
    RecordingProgress progress;
    ASSERT_EQ(f.Dump(*db, progress), TransferOutcome::Complete);
    CDatabase back;
    back.OnNewDocument();
    RecordingProgress reading;
    ASSERT_EQ(f.Read(back, reading), TransferOutcome::Complete) << (f.ui.messages.empty() ? "" : f.ui.messages[0]);
    // Save output is equal, so the read rebuilt every record in order.
    EXPECT_EQ(back.Save(), db->Save());
    EXPECT_EQ(reading.caption, "Reading Database...");
    EXPECT_EQ(reading.texts, (std::vector<std::string>{"Uploading..."}));
    // Progress ends at the image length: 20 * 71 + 1 = 1421 bytes.
    EXPECT_EQ(reading.pos, int(DatabaseImage::Length(*db)));
}

TEST(DatabaseTransfer, ReadFailuresTakeNoRecords)
{
    struct Case {
        const char* what;
        std::function<void(DatabaseFixture&)> vary;
        std::string message;
    } cases[] = {
        {"wrong CRC", [](DatabaseFixture& f) { f.device->wrongCrc = true; },
         "CRC of returned database does not match expected value."},
        {"above 65000 bytes",
         [](DatabaseFixture& f) {
             // Replaces binary so every request gets the same answer, which announces 65001 bytes;
             // the device is bypassed.
             f.binary = [](const Bytes& r) -> std::optional<Bytes> {
                 return ImageTransferFixture::Reply(r, 0, ImageTransferFixture::Announce(65001, 0));
             };
         },
         "The driver database in the Tarnvale III is 65001 bytes long; at most 65000 bytes can be read."},
        {"short first reply",
         [](DatabaseFixture& f) {
             f.binary = [](const Bytes& r) -> std::optional<Bytes> {
                 // Two data bytes are too short for the length and CRC that the first reply must
                 // carry.
                 return ImageTransferFixture::Reply(r, 0, {0, 0});
             };
         },
         "Error on COM1: - Protocol error in response"}, // the port names non-refusals itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseFixture f;
        RecordingProgress progress;
        // A real dump comes first, so the device holds an image and only the varied part can make
        // the read fail.
        ASSERT_EQ(f.Dump(*Cards(3), progress), TransferOutcome::Complete);
        c.vary(f);
        CDatabase back;
        back.OnNewDocument();
        EXPECT_EQ(f.Read(back, progress), TransferOutcome::Failed);
        EXPECT_EQ(f.ui.messages, (std::vector<std::string>{c.message}));
        // A failed read leaves the database without records.
        EXPECT_TRUE(back.Records().empty());
    }
}
