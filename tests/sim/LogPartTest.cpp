// The simulated controller's logs: ranges per log and per arm, entries of the record sizes the
// program reads, batches and bay totals of a transaction, and the bay commands.
#include "Controller.h"
#include "LogPart.h"

#include "bytes/ByteReader.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The request head is 'S','V',' ', 4 and the function byte, for arm `arm` at address arm + 1.
// Reply data starts after the head and the 2-byte status, which is why the record sizes below
// subtract 7.
BinaryReply Send(Controller& c, std::uint8_t function, const Bytes& body, int arm = 0)
{
    Bytes request{'S', 'V', ' ', 4, function};
    request.insert(request.end(), body.begin(), body.end());
    return c.Handle(BinaryRequest::FromPayload(request, arm, arm + 1));
}

std::uint32_t Sequence(const BinaryReply& reply)
{
    // The first four data bytes are read big-endian; a reply shorter than that fails the
    // expectation and gives 0.
    ByteReader in(reply.data);
    std::uint32_t n = 0;
    EXPECT_TRUE(in.u32be(n));
    return n;
}

Bytes Be32(std::uint32_t n)
{
    // Most significant byte first: 0x01020304 becomes 01 02 03 04.
    return {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
}

} // namespace

TEST(LogPart, RangesOfEachLog)
{
    Controller c{ControllerSettings{}};
    // With function 3, body {0,2} asks for the oldest sequence and {0,1} for the newest. Function
    // 7 gives the audit log and function 5 a single arm's transactions. Body {0,3} is a bad
    // format.
    EXPECT_EQ(Sequence(Send(c, 3, {0, 2})), LogPart::Events().oldest);
    EXPECT_EQ(Sequence(Send(c, 3, {0, 1})), LogPart::Events().newest);
    EXPECT_EQ(Sequence(Send(c, 7, {0, 1})), LogPart::Audit().newest);
    EXPECT_EQ(Sequence(Send(c, 5, {0, 2}, 1)), LogPart::Transactions(1).oldest);
    // Arm 4 (address 5) has no transactions, so its range is "code not used".
    EXPECT_EQ(Send(c, 5, {0, 2}, 4).status, kStatusCodeNotUsed) << "arm 5 has no transactions";
    EXPECT_EQ(Send(c, 5, {0, 3}).status, kStatusBadMessageFormat);
    EXPECT_GT(LogPart::Events().newest - LogPart::Events().oldest, 100u) << "enough to watch the progress";
}

TEST(LogPart, EntriesHaveTheirRecordSizes)
{
    Controller c{ControllerSettings{}};
    const std::uint32_t first = LogPart::Transactions(0).oldest;
    struct Case {
        const char* what;
        BinaryReply reply;
        std::size_t size; // from payload position 7
    };
    // Each body is a big-endian sequence and then a selector byte and a 0. Selector 0 reads the
    // transaction itself, n reads its batch n, kBayTotalsRecord reads the bay totals, and
    // BatchesOf + 1 lies past the last batch.
    Bytes transaction = Be32(first), batch = Be32(first), bay = Be32(first), beyond = Be32(first);
    transaction.insert(transaction.end(), {0, 0});
    batch.insert(batch.end(), {std::uint8_t(LogPart::BatchesOf(first)), 0});
    bay.insert(bay.end(), {LogPart::kBayTotalsRecord, 0});
    beyond.insert(beyond.end(), {std::uint8_t(LogPart::BatchesOf(first) + 1), 0});
    // Events are read with function 2, audit entries with 6 and transaction records with 4; a
    // record of 117 bytes leaves 110 data bytes.
    const Case cases[] = {
        {"event", Send(c, 2, Be32(LogPart::Events().oldest)), 117 - 7},
        {"audit entry", Send(c, 6, Be32(LogPart::Audit().newest)), 97 - 7},
        {"transaction", Send(c, 4, transaction), 1101 - 7},
        {"last batch", Send(c, 4, batch), 1053 - 7},
        {"bay totals", Send(c, 4, bay), 1451 - 7},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.reply.status, kStatusOk) << k.what;
        EXPECT_EQ(k.reply.data.size(), k.size) << k.what;
    }
    EXPECT_EQ(Send(c, 4, beyond).status, kStatusCodeNotUsed);
    // One past the newest event is "code not used"; a 2-byte body is too short for a sequence, so
    // it is a bad format.
    EXPECT_EQ(Send(c, 2, Be32(LogPart::Events().newest + 1)).status, kStatusCodeNotUsed);
    EXPECT_EQ(Send(c, 2, {0, 1}).status, kStatusBadMessageFormat);
    // The transaction's batch count at 13 is what the batches answer.
    const BinaryReply t = Send(c, 4, transaction);
    // Payload bytes 13 and 14 are data bytes 6 and 7, read as a big-endian count.
    EXPECT_EQ(t.data[13 - 7] << 8 | t.data[14 - 7], LogPart::BatchesOf(first));
}

TEST(LogPart, BayLettersFollowTheArmsBay)
{
    Controller c{ControllerSettings{}};
    EXPECT_EQ(c.Handle(TextCommand("BA", 0, 1)), "BA AA----");
    // Setting AR code 109 of arm 1 to 2 changes the second letter of the BA reply from A to B.
    ASSERT_EQ(c.store().Set("AR", 1, 109, "2"), ValueStore::Result::Ok);
    EXPECT_EQ(c.Handle(TextCommand("BA", 0, 1)), "BA AB----");
    EXPECT_EQ(c.Handle(TextCommand("MS A", 0, 1)), "MS A");
    // MS without a letter is rejected with TextCommand::Rejected(0).
    EXPECT_EQ(c.Handle(TextCommand("MS", 0, 1)), TextCommand::Rejected(0));
    // An arm outside a bay has no bay totals.
    Bytes bay = Be32(LogPart::Transactions(0).oldest);
    bay.insert(bay.end(), {LogPart::kBayTotalsRecord, 0});
    // AR 109 set to 0 takes arm 0 out of its bay, so its bay totals become "code not used".
    ASSERT_EQ(c.store().Set("AR", 0, 109, "0"), ValueStore::Result::Ok);
    EXPECT_EQ(Send(c, 4, bay).status, kStatusCodeNotUsed);
}
