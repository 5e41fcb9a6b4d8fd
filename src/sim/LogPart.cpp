/*
 * Simulates the controller's event, audit and transaction logs by generating each record from its
 * sequence number, so no log is stored. Range requests return one end of a fixed sequence range.
 * Entry requests check the sequence number against the same range and build the record at byte
 * positions that the Record helper pads to. Transaction ranges and records depend on the
 * requesting arm. A selector byte picks the transaction itself, one of its batches, or bay totals.
 * An arm's bay is read from its AR 109 value through the controller saved by Register. The text
 * commands BA and MS report the bay letters and check a bay choice.
 */
#include "LogPart.h"

#include "Controller.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"

#include <array>
#include <ctime>

namespace velquist::sim {

namespace {

constexpr std::uint16_t kEventEntry = 0x0402, kEventRange = 0x0403;
constexpr std::uint16_t kTransactionEntry = 0x0404, kTransactionRange = 0x0405;
constexpr std::uint16_t kAuditEntry = 0x0406, kAuditRange = 0x0407;
constexpr std::uint8_t kNewest = 1, kOldest = 2;
// Positions are offsets in the reply payload, whose data starts at offset 7; for example, at(99)
// pads the record until it holds 92 bytes.
constexpr std::size_t kDataOffset = 7; // record positions count from the reply payload
// Status that MS is refused with when its argument is not a single A or B.
constexpr int kInvalidCommand = 0;

// Writes a record's fields at their payload positions.
class Record {
public:
    // Pads with zero bytes up to the position; if the record is already past it, nothing is
    // written, so positions must be given in rising order.
    Record& at(std::size_t position)
    {
        while (m_w.size() + kDataOffset < position)
            m_w.u8(0);
        return *this;
    }
    Record& u16(std::uint32_t v)
    {
        m_w.u16be(std::uint16_t(v));
        return *this;
    }
    Record& u32(std::uint32_t v)
    {
        m_w.u32be(v);
        return *this;
    }
    Record& f32(double v)
    {
        m_w.f32be(float(v));
        return *this;
    }
    Record& f64(double v)
    {
        m_w.f64be(v);
        return *this;
    }
    Record& text(const std::string& v, std::size_t size)
    {
        m_w.text(v, size);
        return *this;
    }
    // Year, month, day, -, second, minute, hour, - of a time made from the sequence number.
    Record& date(std::uint32_t sequence)
    {
        // Each sequence number moves the time on by 1037 seconds, so records get distinct, rising
        // times.
        const std::time_t t = std::time_t(1796104800) + std::time_t(sequence) * 1037; // from 2026-12-01
        std::tm d{};
        gmtime_r(&t, &d);
        // Eight big-endian 16-bit words, 16 bytes in all, which is why the field after a date sits
        // 16 bytes on, as at 99 and 115.
        for (int v : {d.tm_year + 1900, d.tm_mon + 1, d.tm_mday, 0, d.tm_sec, d.tm_min, d.tm_hour, 0})
            m_w.u16be(std::uint16_t(v));
        return *this;
    }
    std::vector<std::uint8_t> take() { return m_w.take(); }

private:
    ByteWriter m_w;
};

const std::array<const char*, 6> kEventTexts{
    "POWER FAIL",         "POWER RESTORED",     "ARM 1 HIGH FLOW ALARM", "PERMISSIVE LOST ARM 2",
    "PROGRAM MODE ENTRY", "COMM TIMEOUT PORT 2"};
const std::array<const char*, 4> kAuditTexts{"PV AR 202 600.0 -> 650.0", "PV SY 156 1 -> 0", "DRIVER 00042 ADDED",
                                             "RECIPE 03 NAME CHANGED"};
const std::array<const char*, 4> kProducts{"Regular 87", "Premium 93", "Midgrade 89", "Diesel ULSD"};

// The first four body bytes, big-endian, are the sequence number; a body shorter than four bytes
// gives none.
std::optional<std::uint32_t> sequenceOf(const std::vector<std::uint8_t>& body)
{
    ByteReader in(body);
    std::uint32_t sequence = 0;
    if (!in.u32be(sequence))
        return std::nullopt;
    return sequence;
}

} // namespace

// Only arms 0 and 1 have transactions; any other arm gets {1, 0}, which every caller checks with
// empty() before use.
LogPart::Range LogPart::Transactions(int arm)
{
    switch (arm) {
    case 0: return {1001, 1036};
    case 1: return {2001, 2024};
    default: return {1, 0};
    }
}

LogPart::Range LogPart::Events() { return {100, 339}; }

LogPart::Range LogPart::Audit() { return {500, 619}; }

void LogPart::Register(Controller& controller)
{
    m_controller = &controller;
    // Range and entry handlers use the same range function for each log, so the ends that a range
    // reply reports are accepted by the entry handler.
    controller.AddBinary(kEventRange, [](const BinaryRequest& r) { return AnswerRangeOf(r, Events()); });
    controller.AddBinary(kAuditRange, [](const BinaryRequest& r) { return AnswerRangeOf(r, Audit()); });
    // The transaction range follows the arm that the request was addressed to.
    controller.AddBinary(kTransactionRange,
                         [](const BinaryRequest& r) { return AnswerRangeOf(r, Transactions(r.arm())); });
    controller.AddBinary(kEventEntry, [this](const BinaryRequest& r) { return AnswerEntry(r, Events(), false); });
    controller.AddBinary(kAuditEntry, [this](const BinaryRequest& r) { return AnswerEntry(r, Audit(), true); });
    controller.AddBinary(kTransactionEntry, [this](const BinaryRequest& r) { return AnswerTransaction(r); });
    // One letter per arm for arms 0 to 5; for example, "AB----" when arm 0 has AR 109 set to "1",
    // arm 1 has it set to "2" and the rest have neither.
    controller.AddText("BA", [this](const TextCommand& c) { return c.Answer(BayLetters()); });
    // MS is only checked, not stored: exactly two words, the second being A or B, get an echo, and
    // anything else is refused.
    controller.AddText("MS", [](const TextCommand& c) {
        const auto words = c.Words();
        return words.size() == 2 && (words[1] == "A" || words[1] == "B") ? c.Echo()
                                                                         : TextCommand::Rejected(kInvalidCommand);
    });
}

BinaryReply LogPart::AnswerRangeOf(const BinaryRequest& r, Range range)
{
    const auto& body = r.data();
    // The body's first byte must be 0, and the second must be 1 for the newest or 2 for the
    // oldest.
    if (body.size() < 2 || body[0] != 0 || (body[1] != kNewest && body[1] != kOldest))
        return BinaryReply{kStatusBadMessageFormat, {}};
    if (range.empty())
        return BinaryReply{kStatusCodeNotUsed, {}};
    ByteWriter w;
    w.u32be(body[1] == kNewest ? range.newest : range.oldest); // 7..10
    return BinaryReply{kStatusOk, w.take()};
}

BinaryReply LogPart::AnswerEntry(const BinaryRequest& r, Range range, bool audit) const
{
    const auto sequence = sequenceOf(r.data());
    if (!sequence)
        return BinaryReply{kStatusBadMessageFormat, {}};
    // A sequence number outside the range, inclusive at both ends, gets code-not-used rather than
    // a bad-format status.
    if (range.empty() || *sequence < range.oldest || *sequence > range.newest)
        return BinaryReply{kStatusCodeNotUsed, {}};
    return BinaryReply{kStatusOk, audit ? AuditRecord(*sequence) : EventRecord(*sequence)};
}

BinaryReply LogPart::AnswerTransaction(const BinaryRequest& r) const
{
    const auto& body = r.data();
    const auto sequence = sequenceOf(body);
    // The transaction body needs at least six bytes: four for the sequence number, with the
    // selector at byte 4.
    if (!sequence || body.size() < 6)
        return BinaryReply{kStatusBadMessageFormat, {}};
    const Range range = Transactions(r.arm());
    if (range.empty() || *sequence < range.oldest || *sequence > range.newest)
        return BinaryReply{kStatusCodeNotUsed, {}};
    // Selector 0 asks for the transaction record, kBayTotalsRecord for the bay totals of an arm
    // that has a bay, and any other value for that batch, up to BatchesOf(sequence).
    const int selector = body[4];
    if (selector == 0)
        return BinaryReply{kStatusOk, TransactionRecord(r.arm(), *sequence)};
    if (selector == kBayTotalsRecord) {
        if (BayOf(r.arm()) == '-')
            return BinaryReply{kStatusCodeNotUsed, {}};
        return BinaryReply{kStatusOk, BayTotalsRecord(*sequence)};
    }
    if (selector > BatchesOf(*sequence))
        return BinaryReply{kStatusCodeNotUsed, {}};
    return BinaryReply{kStatusOk, BatchRecord(r.arm(), *sequence, selector)};
}

char LogPart::BayOf(int arm) const
{
    // With no controller or no stored value, the arm counts as having no bay; only "1" and "2" map
    // to A and B.
    const auto value = m_controller ? m_controller->store().Get("AR", arm, 109) : std::nullopt;
    return !value ? '-' : *value == "1" ? 'A' : *value == "2" ? 'B' : '-';
}

std::string LogPart::BayLetters() const
{
    std::string letters;
    for (int arm = 0; arm < 6; ++arm)
        letters += BayOf(arm);
    return letters;
}

std::vector<std::uint8_t> LogPart::EventRecord(std::uint32_t sequence)
{
    Record r;
    // The text cycles with the sequence number: 339 % 6 = 3 picks "PERMISSIVE LOST ARM 2" and
    // writes code 13 at 115.
    r.at(7).text(kEventTexts[sequence % kEventTexts.size()], 92);
    r.at(99).date(sequence);
    r.at(115).u16(10 + sequence % kEventTexts.size());
    return r.take();
}

std::vector<std::uint8_t> LogPart::AuditRecord(std::uint32_t sequence)
{
    Record r;
    // The audit text is 72 bytes, so the date lands at 79 and the code at 95; sequence 500 gives
    // 500 % 4 = 0, the first text and code 200.
    r.at(7).text(kAuditTexts[sequence % kAuditTexts.size()], 72);
    r.at(79).date(sequence);
    r.at(95).u16(200 + sequence % kAuditTexts.size());
    return r.take();
}

std::vector<std::uint8_t> LogPart::TransactionRecord(int arm, std::uint32_t sequence)
{
    Record r;
    // The volume rises by 250 with the sequence number mod 7: sequence 1001 gives 1001 % 7 = 0, so
    // 1000.
    const double volume = 1000.0 + sequence % 7 * 250.0;
    r.at(7).u16(sequence % 10000);
    r.at(11).u16(arm + 1);
    r.at(13).u16(BatchesOf(sequence));
    r.at(15).date(sequence);
    r.at(31).u32(42).u32(7).u32(sequence * 3).u32(0).u32(1);
    r.at(51).u16(2);
    r.at(53).text("DRV00042", 10).text("CARD7", 10);
    // The two 10-byte texts end at 72; at(253) zero-fills up to the float block that follows.
    r.at(253);
    for (int i = 0; i < 6; ++i)
        r.f32(i == 0 ? 15.5 + arm : 0.25 * i);
    for (int i = 0; i < 24; ++i)
        r.f64(i < 4 ? volume * (i + 1) / 10.0 : 0.0);
    for (int i = 0; i < 5; ++i)
        r.f64(volume - i * 1.5);
    // Every fifth of the 30 values holds the volume divided by 1 to 6; for example, i = 10 gives
    // volume / 3.
    for (int i = 0; i < 30; ++i)
        r.f64(i % 5 == 0 ? volume / (1 + i / 5) : 0.0);
    // The value blocks above end at 749, so this zero-fills up to 771.
    r.at(771).text("ACME FUELS", 22);
    for (int i = 0; i < 5; ++i)
        r.at(793 + 20 * std::size_t(i)).text(i == 0 ? "TRUCK 12" : i == 1 ? "TRAILER 7" : "", 20);
    r.at(893).text("Order 55012, North Depot", 48);
    // The product list starts one name later for each arm and wraps around the four names.
    for (int i = 0; i < 3; ++i)
        r.at(941 + 32 * std::size_t(i)).text(kProducts[std::size_t(i + arm) % kProducts.size()], 32);
    r.at(1037).text("J SMITH", 32);
    r.at(1069).text("BOL " + std::to_string(sequence), 32);
    return r.take();
}

std::vector<std::uint8_t> LogPart::BatchRecord(int arm, std::uint32_t sequence, int batch)
{
    Record r;
    // Example: batch 2 of sequence 1003 gives 500 + 250 + 3 = 753.
    const double volume = 500.0 + batch * 125.0 + sequence % 5;
    r.at(7).u16(batch);
    // The arm numbered from 1, then a value cycling 1 to 4 with sequence plus batch, then the
    // batch again, which ends exactly at 17.
    r.at(11).u16(arm + 1).u16(1 + (sequence + batch) % 4).u16(batch);
    r.at(17).u32(sequence * 10 + std::uint32_t(batch));
    r.at(21);
    for (int i = 0; i < 7; ++i)
        r.f32(i == 0 ? 15.0 + batch : 0.5 * i);
    for (int i = 0; i < 6; ++i)
        r.f64(volume * (i + 1));
    for (int i = 0; i < 24; ++i)
        r.f64(i < 2 ? volume / 100.0 : 0.0);
    r.at(289).u16(1);
    r.at(291).text(kProducts[std::size_t(batch + arm) % kProducts.size()], 8);
    // Each of the six groups below is 12 floats and 6 doubles, 96 bytes, so the block ends exactly
    // at 947.
    r.at(371);
    for (int g = 0; g < 6; ++g) {
        for (int i = 0; i < 12; ++i)
            r.f32(g == 0 && i < 3 ? volume / (i + 1) : 0.0);
        for (int i = 0; i < 6; ++i)
            r.f64(g == 0 ? volume * 0.998 : 0.0);
    }
    r.at(947).f32(840.5).f32(0.00083);
    r.at(955).u16(batch);
    for (int i = 0; i < 12; ++i)
        r.f64(i % 3 == 0 ? volume : 0.0);
    return r.take();
}

std::vector<std::uint8_t> LogPart::BayTotalsRecord(std::uint32_t sequence)
{
    Record r;
    // Positions 7 to 10 stay zero. Then come 180 doubles, every fifth nonzero: i = 5 for sequence
    // 1001 gives 100000 + 10010 + 5 = 110015.
    r.at(11);
    for (int i = 0; i < 180; ++i)
        r.f64(i % 5 == 0 ? 100000.0 + sequence * 10.0 + i : 0.0);
    return r.take();
}

} // namespace velquist::sim
