#pragma once

#include "retrieval/LogLines.h"
#include "retrieval/LogRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velquist {

// The transaction log as comma-separated values for a spreadsheet: a header row, then one
// row per transaction with the unit it was read from and its sequence number in front of
// the record's fields, in the record's order. The date is one cell "YYYY-MM-DD HH:MM:SS",
// which spreadsheets take as a date in every locale. Cells holding a comma, a quote or a line
// break are quoted (quotes doubled). Batches and bay totals are not part of it.
class TransactionCsv {
public:
    explicit TransactionCsv(int codePage) : m_lines(codePage) {}

    static std::string Header();
    // `unit` is "Arm 1" or "Bay A".
    std::string Row(std::string_view unit, std::uint32_t sequence, const LogRecord::Transaction& t) const;

    static std::string Cell(std::string_view text);

private:
    LogLines m_lines;
};

} // namespace velquist
