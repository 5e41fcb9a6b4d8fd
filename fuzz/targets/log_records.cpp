// Log entry replies as the line gives them, each read after its request and taken apart by
// its record's parser; a record read is written as its line (and a transaction as a CSV row,
// which must have the header's cells). Input: the kind (0 event, 1 audit entry, 2 transaction,
// 3 batch, 4 bay totals, 5 range), then the reply bytes.
#include "comm/MiniProtocol.h"
#include "retrieval/LogLines.h"
#include "retrieval/LogRecord.h"
#include "retrieval/LogRequest.h"
#include "retrieval/TransactionCsv.h"
#include "text/CsvReader.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "MemoryStream.h"
#include "ScriptedUi.h"

#include <cstdint>
#include <memory>

using namespace velquist;

namespace {

// Each kind sends the request that fetches its record: kinds 0 and 1 ask for a single event or
// audit entry, kinds 2 to 4 a transaction entry for record 0, record 1 or the bay-totals record,
// and any other kind a range of the newest events.
std::vector<std::uint8_t> requestFor(int kind)
{
    switch (kind) {
    case 0: return LogRequest::Entry(LogKind::Of(LogKind::Events), 120);
    case 1: return LogRequest::Entry(LogKind::Of(LogKind::Audit), 510);
    case 2: return LogRequest::TransactionEntry(1030, 0);
    case 3: return LogRequest::TransactionEntry(1030, 1);
    case 4: return LogRequest::TransactionEntry(1030, LogRequest::kBayTotalsRecord);
    default: return LogRequest::Range(LogKind::Of(LogKind::Events), LogRequest::End::Newest);
    }
}

// Reads the text as CSV and requires exactly one row and no reader error, then returns that row's
// cell count.
std::size_t cells(const std::string& csv)
{
    CsvReader reader(csv);
    const auto row = reader.Next();
    FUZZ_CHECK(row && !reader.Next() && reader.Error().empty());
    return row->cells.size();
}

void check(int kind, std::span<const std::uint8_t> data)
{
    // The first data byte modulo 5 picks the argument for LogLines (0..4); empty data picks 0.
    const LogLines lines(int(data.empty() ? 0 : data[0] % 5));
    std::string line;
    switch (kind) {
    case 0:
    case 1: {
        const auto entry = kind == 0 ? LogRecord::ParseEvent(data) : LogRecord::ParseAudit(data);
        // The parser must accept exactly when the data reaches its record size, so data one byte
        // shorter than kEventSize must give no entry.
        FUZZ_CHECK(entry.has_value() == (data.size() >= (kind == 0 ? LogRecord::kEventSize : LogRecord::kAuditSize)));
        if (entry)
            line = lines.Entry(120, *entry);
        break;
    }
    case 2: {
        const auto t = LogRecord::ParseTransaction(data);
        FUZZ_CHECK(t.has_value() == (data.size() >= LogRecord::kTransactionSize));
        if (t) {
            line = lines.Transaction(*t);
            // The header's cell count is computed only once per process, because the header text
            // does not depend on the input.
            static const std::size_t headerCells = cells(TransactionCsv::Header());
            FUZZ_CHECK(cells(TransactionCsv(0).Row("Arm 1", 1030, *t)) == headerCells);
        }
        break;
    }
    case 3: {
        const auto b = LogRecord::ParseBatch(data);
        FUZZ_CHECK(b.has_value() == (data.size() >= LogRecord::kBatchSize));
        if (b)
            line = lines.Batch(*b);
        break;
    }
    case 4: {
        const auto totals = LogRecord::ParseBayTotals(data);
        FUZZ_CHECK(totals.has_value() == (data.size() >= LogRecord::kBayTotalsSize));
        if (totals)
            line = LogLines::BayTotals(*totals);
        break;
    }
    // A range reply produces no line, so it returns before the line-end check.
    default: FUZZ_CHECK(LogRequest::ParseRange(data).has_value() == (data.size() >= 4)); return;
    }
    // Any line a record produced must end with a line feed.
    if (!line.empty())
        FUZZ_CHECK(line.back() == '\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    const int kind = in.Pick(6);
    auto line = std::make_shared<test::MemoryLine>();
    test::ScriptedUi ui;
    MiniProtocol port(1, Dcb{38400, 8, 0, 0}, std::make_unique<test::MemoryStream>(line), ui);
    port.m_opts.address = 1;
    const auto request = requestFor(kind);
    // The request comes from requestFor and is not taken from the input, so sending it must
    // succeed.
    FUZZ_CHECK(port.SendBinary(request.data(), unsigned(request.size())) != nullptr);
    line->Arrive(in.Rest());
    std::vector<std::uint8_t> payload;
    // Error results are negative and are skipped, and so is any reply too short to reach
    // kReplyDataOffset; the record data starts at that offset.
    if (port.ReceiveBinary(payload) >= int(MiniProtocol::kReplyDataOffset))
        check(kind, std::span(payload).subspan(MiniProtocol::kReplyDataOffset));
    return 0;
}
