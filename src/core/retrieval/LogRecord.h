#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquist {

// The records of the controller's logs as their entry replies carry them. Each parser takes
// the reply's data (the payload after the status word, which starts at payload position 7)
// and checks the length before it reads: a reply too short for its record gives nothing.
// Every number is most significant byte first; texts are the controller's bytes up to the
// first zero (in the document's code page).
class LogRecord {
public:
    // Where a reply's data starts in the payload: record positions count from the payload.
    static constexpr std::size_t kDataOffset = 7;

    // Year, month, day, (not used), second, minute, hour, (not used).
    struct Date {
        std::uint16_t year = 0, month = 0, day = 0, second = 0, minute = 0, hour = 0;
    };

    // Event and audit trail entries.
    struct Entry {
        std::string text;
        Date date;
        std::uint16_t code = 0;
    };

    struct Transaction {
        std::uint16_t number = 0; // 7
        std::uint16_t field11 = 0; // 11
        std::uint16_t batches = 0; // 13
        Date date; // 15
        std::array<std::uint32_t, 5> counters{}; // 31
        std::uint16_t idCount = 0; // 51
        std::array<std::string, 20> ids; // 53, 10 bytes each
        std::array<float, 6> reals{}; // 253
        std::array<double, 24> values{}; // 277
        std::array<double, 5> totals{}; // 469
        std::array<double, 30> groupValues{}; // 509: 6 groups of 5
        std::array<std::string, 12> texts; // 771, 793 (5), 893, 941 (3), 1037, 1069
    };

    struct Batch {
        std::uint16_t number = 0; // 7
        std::array<std::uint16_t, 3> words{}; // 11, 13, 15
        std::uint32_t counter = 0; // 17
        std::array<float, 7> reals{}; // 21
        std::array<double, 6> values{}; // 49
        std::array<double, 24> moreValues{}; // 97
        std::uint16_t textCount = 0; // 289
        std::array<std::string, 10> texts; // 291, 8 bytes each
        std::vector<double> groups; // 371: 6 groups of 12 f32 then 6 f64, in order
        std::array<float, 2> endReals{}; // 947
        std::uint16_t endWord = 0; // 955
        std::array<double, 12> endValues{}; // 957: 4 groups of 3
    };

    // 6 x 6 x 5 values from position 11.
    using BayTotals = std::array<double, 180>;

    // The smallest data (payload less its first 7 bytes) each record needs.
    static constexpr std::size_t kEventSize = 117 - kDataOffset;
    static constexpr std::size_t kAuditSize = 97 - kDataOffset;
    // The last text of a transaction (at 1069) may end with the reply; it needs one byte.
    static constexpr std::size_t kTransactionSize = 1070 - kDataOffset;
    static constexpr std::size_t kBatchSize = 1053 - kDataOffset;
    static constexpr std::size_t kBayTotalsSize = 1451 - kDataOffset;

    static std::optional<Entry> ParseEvent(std::span<const std::uint8_t> data);
    static std::optional<Entry> ParseAudit(std::span<const std::uint8_t> data);
    static std::optional<Transaction> ParseTransaction(std::span<const std::uint8_t> data);
    static std::optional<Batch> ParseBatch(std::span<const std::uint8_t> data);
    static std::optional<BayTotals> ParseBayTotals(std::span<const std::uint8_t> data);
};

} // namespace velquist
