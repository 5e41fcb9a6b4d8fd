#pragma once

#include "retrieval/LogKind.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velquist {

// The binary requests of the log downloads: "SV ", the extended service 04 and the log's
// function, then the request's own bytes, every number most significant byte first.
class LogRequest {
public:
    // Which end of a log a range request asks for.
    enum class End : std::uint8_t { Newest = 1, Oldest = 2 };
    // Record selectors of a transaction entry: 0 the transaction, 1..10 its batches, 11 the
    // bay nonresettable totals.
    static constexpr std::uint8_t kTransactionRecord = 0;
    static constexpr std::uint8_t kMaxBatches = 10;
    static constexpr std::uint8_t kBayTotalsRecord = 11;

    // 7 bytes: head, 0, end.
    static std::vector<std::uint8_t> Range(const LogKind& kind, End end);
    // 9 bytes: head and the sequence number (events and audit trail).
    static std::vector<std::uint8_t> Entry(const LogKind& kind, std::uint32_t sequence);
    // 11 bytes: head, the sequence number, the record selector and 0.
    static std::vector<std::uint8_t> TransactionEntry(std::uint32_t sequence, std::uint8_t selector);

    // The sequence number of a range reply (its data after the status word); nothing when
    // the reply is too short.
    static std::optional<std::uint32_t> ParseRange(std::span<const std::uint8_t> data);
};

} // namespace velquist
