#pragma once

#include "BinaryReply.h"
#include "BinaryRequest.h"
#include "ControllerPart.h"
#include "TextCommand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velquist::sim {

class Controller;

// The controller's three logs, made up from their sequence numbers so that they need no
// state: transactions per arm (arm 1 and arm 2 have some, with one to three batches each and
// bay totals where the arm loads at a bay), events and the audit trail of the controller.
// Extended service 04 with functions 3, 5, 7 (range: oldest or newest sequence number) and
// 2, 4, 6 (one entry; a transaction entry also names its record: 0 the transaction, 1..n a
// batch, 11 the bay totals). "BA" answers one letter per arm for the bay it loads at (its
// Arm code 109: 1 "A", 2 "B", otherwise "-"); "MS A" and "MS B" are accepted.
class LogPart : public ControllerPart {
public:
    struct Range {
        std::uint32_t oldest = 0;
        std::uint32_t newest = 0;
        bool empty() const { return newest < oldest; }
    };
    static constexpr std::uint8_t kBayTotalsRecord = 11;

    void Register(Controller& controller) override;

    // What each log holds; a range of an empty log is refused.
    static Range Transactions(int arm);
    static Range Events();
    static Range Audit();
    static int BatchesOf(std::uint32_t sequence) { return 1 + int(sequence % 3); }

    // The data of each reply (after the status word), laid out at the payload positions.
    static std::vector<std::uint8_t> EventRecord(std::uint32_t sequence);
    static std::vector<std::uint8_t> AuditRecord(std::uint32_t sequence);
    static std::vector<std::uint8_t> TransactionRecord(int arm, std::uint32_t sequence);
    static std::vector<std::uint8_t> BatchRecord(int arm, std::uint32_t sequence, int batch);
    static std::vector<std::uint8_t> BayTotalsRecord(std::uint32_t sequence);

private:
    static BinaryReply AnswerRangeOf(const BinaryRequest& r, Range range);
    BinaryReply AnswerEntry(const BinaryRequest& r, Range range, bool audit) const;
    BinaryReply AnswerTransaction(const BinaryRequest& r) const;
    std::string BayLetters() const;
    char BayOf(int arm) const;

    Controller* m_controller = nullptr;
};

} // namespace velquist::sim
