// The log records and requests on their own: request bytes, record fields at their positions,
// short replies refused, and the lines and CSV rows written for them.
#include "retrieval/LogKind.h"
#include "retrieval/LogLines.h"
#include "retrieval/LogRecord.h"
#include "retrieval/LogRequest.h"
#include "retrieval/TransactionCsv.h"

#include "LogRecords.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every request starts with S, V, a blank, the byte 4 and the function code.
Bytes head(std::uint8_t function) { return {'S', 'V', ' ', 4, function}; }
// Appends b to a copy of a, so an expected request reads as head plus body.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(LogRequest, BytesOfEachRequest)
{
    const LogKind& transactions = LogKind::Of(LogKind::Transactions);
    const LogKind& events = LogKind::Of(LogKind::Events);
    const LogKind& audit = LogKind::Of(LogKind::Audit);
    struct Case {
        const char* what;
        Bytes request;
        Bytes expected;
    };
    // Range bodies are 0 and then 2 for the oldest or 1 for the newest; entries add the sequence
    // as four big-endian bytes, and transaction entries add the selector and a 0.
    const Case cases[] = {
        {"transaction range, oldest", LogRequest::Range(transactions, LogRequest::End::Oldest), head(5) + Bytes{0, 2}},
        {"event range, newest", LogRequest::Range(events, LogRequest::End::Newest), head(3) + Bytes{0, 1}},
        {"audit range, oldest", LogRequest::Range(audit, LogRequest::End::Oldest), head(7) + Bytes{0, 2}},
        {"event entry", LogRequest::Entry(events, 0x01020304), head(2) + Bytes{1, 2, 3, 4}},
        {"audit entry", LogRequest::Entry(audit, 102), head(6) + Bytes{0, 0, 0, 102}},
        {"transaction record", LogRequest::TransactionEntry(0xA0B0C0D0, 0),
         head(4) + Bytes{0xA0, 0xB0, 0xC0, 0xD0, 0, 0}},
        {"batch 2", LogRequest::TransactionEntry(7, 2), head(4) + Bytes{0, 0, 0, 7, 2, 0}},
        {"bay totals", LogRequest::TransactionEntry(7, 11), head(4) + Bytes{0, 0, 0, 7, 11, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request, c.expected) << c.what;
    // Four big-endian bytes: 0,0,1,0x2C is 256 + 44 = 300; three bytes are too few.
    EXPECT_EQ(LogRequest::ParseRange(Bytes{0, 0, 1, 0x2C}), 300u);
    EXPECT_FALSE(LogRequest::ParseRange(Bytes{0, 0, 1}));
}

TEST(LogRecord, ShortRepliesAreRefusedWholeOnesRead)
{
    struct Case {
        const char* what;
        std::size_t size; // the smallest data the record needs
        std::function<bool(const Bytes&)> parses;
    };
    // Each size is the least data the parser takes: one byte fewer fails, and extra bytes are
    // ignored.
    const Case cases[] = {
        {"event", 110, [](const Bytes& b) { return bool(LogRecord::ParseEvent(b)); }},
        {"audit", 90, [](const Bytes& b) { return bool(LogRecord::ParseAudit(b)); }},
        {"transaction", 1063, [](const Bytes& b) { return bool(LogRecord::ParseTransaction(b)); }},
        {"batch", 1046, [](const Bytes& b) { return bool(LogRecord::ParseBatch(b)); }},
        {"bay totals", 1444, [](const Bytes& b) { return bool(LogRecord::ParseBayTotals(b)); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.parses(Bytes())) << c.what;
        EXPECT_FALSE(c.parses(Bytes(c.size - 1))) << c.what;
        EXPECT_TRUE(c.parses(Bytes(c.size))) << c.what;
        EXPECT_TRUE(c.parses(Bytes(c.size + 500))) << c.what;
    }
}

TEST(LogRecord, FieldsComeFromTheirPositions)
{
    const auto event = LogRecord::ParseEvent(EventData("POWER FAIL", 7));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->text, "POWER FAIL");
    EXPECT_EQ(event->code, 7);
    EXPECT_EQ(LogLines::Date(event->date), "12/13/2026,14:05:09,");

    const auto audit = LogRecord::ParseAudit(AuditData("PV AR 202", 300));
    ASSERT_TRUE(audit);
    // A sequence above the signed 32-bit range still prints unsigned.
    EXPECT_EQ(LogLines(0).Entry(4000000000u, *audit), "4000000000,300,12/13/2026,14:05:09,PV AR 202\n");

    // The last text of a transaction may end with the reply.
    Bytes data = TransactionData(7, 2, "BOL");
    // 1069 - 7 + 3 = 1065 bytes, only two above the 1063-byte minimum, yet the last text still
    // reads whole as BOL.
    data.resize(1069 - 7 + 3);
    const auto t = LogRecord::ParseTransaction(data);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->batches, 2);
    EXPECT_EQ(t->counters[4], 5u);
    EXPECT_EQ(t->ids[1], "CARD7");
    EXPECT_EQ(t->texts[0], "ACME");
    EXPECT_EQ(t->texts[6], "Order 5, North");
    EXPECT_EQ(t->texts[11], "BOL");
}

TEST(LogLines, TransactionBatchAndBayLines)
{
    const LogLines lines(0);
    // Values print with six decimals, the ids are joined with a trailing blank, and a text holding
    // a comma is written bare, so this line is not CSV.
    std::string expected = "7,1,2,12/13/2026,14:05:09,1,2,3,4,5,2,DRV42 CARD7 ,1.500000";
    for (int i = 1; i < 6; ++i)
        expected += ",0.000000";
    expected += ",1000.250000";
    for (int i = 1; i < 24; ++i)
        expected += ",0.000000";
    expected += ",998.500000,0.000000,0.000000,0.000000,0.000000,12.000000";
    for (int i = 1; i < 30; ++i)
        expected += ",0.000000";
    expected += ",ACME,,,,,,Order 5, North,,,,,BOL 102\n";
    EXPECT_EQ(lines.Transaction(*LogRecord::ParseTransaction(TransactionData(7, 2, "BOL 102"))), expected);

    const std::string batch = lines.Batch(*LogRecord::ParseBatch(BatchData(2)));
    EXPECT_EQ(batch.substr(0, 40), " Batch 2,3,4,5,6,15.500000,0.000000,0.00");
    EXPECT_NE(batch.find(",1,DIESEL ,2.000000,"), std::string::npos);
    // Number, 3 words, counter, 37 values, the count and the text, then 6 x 18 + 2 + 1 + 12 values.
    EXPECT_EQ(std::count(batch.begin(), batch.end(), ','), 5 + 37 + 1 + 108 + 2 + 1 + 12);
    EXPECT_NE(batch.find(",840.500000,0.000000,9,4.000000,0.000000,"), std::string::npos) << batch;
    EXPECT_EQ(batch.back(), '\n');

    const std::string bay = LogLines::BayTotals(*LogRecord::ParseBayTotals(BayTotalsData()));
    EXPECT_EQ(bay.substr(0, 40), "Bay Nonresettables: 0.000000,1.000000,2.");
    // The bay line ends with a comma just before its newline.
    EXPECT_EQ(bay.substr(bay.size() - 12), "179.000000,\n");
}

TEST(TransactionCsv, HeaderAndRowHaveTheSameCells)
{
    const std::string header = TransactionCsv::Header();
    // In the row the date takes a year-month-day form, the ids lose their trailing blank, texts
    // with a comma or quote are quoted, and inner quotes are doubled.
    const std::string row =
        TransactionCsv(0).Row("Arm 1", 102, *LogRecord::ParseTransaction(TransactionData(7, 2, "BOL \"7\"")));
    EXPECT_EQ(header.substr(0, 56), "Unit,Sequence,Number,Field 11,Batches,Date,Counter 1,Cou");
    EXPECT_EQ(row.substr(0, 74), "Arm 1,102,7,1,2,2026-12-13 14:05:09,1,2,3,4,5,2,DRV42 CARD7,1.500000,0.000");
    EXPECT_NE(row.find(",ACME,,,,,,\"Order 5, North\",,,,,\"BOL \"\"7\"\"\"\n"), std::string::npos) << row;
    // Every header cell has its cell in the row (the quoted comma is one cell's).
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), std::count(row.begin(), row.end(), ',') - 1);
}
