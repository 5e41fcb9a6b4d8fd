#pragma once

#include "retrieval/LogRecord.h"

#include <cstdint>
#include <string>

namespace velquist {

// The lines of a log file, one per record, comma-separated as the technicians' spreadsheet
// template reads them. Texts are turned from the controller's code page into UTF-8.
class LogLines {
public:
    explicit LogLines(int codePage) : m_codePage(codePage) {}

    // "%lu,%d," sequence number and code, the date, the text, "\n".
    std::string Entry(std::uint32_t sequence, const LogRecord::Entry& entry) const;
    std::string Transaction(const LogRecord::Transaction& t) const;
    // " Batch %d,..." after its transaction.
    std::string Batch(const LogRecord::Batch& b) const;
    static std::string BayTotals(const LogRecord::BayTotals& totals);

    // "%m/%d/%Y,%H:%M:%S,". A date that is not a calendar date (a record never used, a
    // damaged one) is written with its numbers as they stand, in the same widths, so that
    // nothing the controller sent is hidden.
    static std::string Date(const LogRecord::Date& d);

    // "Transaction data for Arm %d\n" (1-based) and "Transaction data for Bay %c\n".
    static std::string ArmHeading(int arm);
    static std::string BayHeading(char bay);

    // The controller's text in UTF-8.
    std::string Text(const std::string& bytes) const;

private:
    // Text i followed by a blank, for the first `count` texts that are not empty.
    template <std::size_t N>
    std::string CountedTexts(const std::array<std::string, N>& texts, std::uint16_t count) const;

    int m_codePage;
};

} // namespace velquist
