/*
 * Parses the log entry replies into LogRecord structures. A private RecordReader wraps ByteReader,
 * moves forward to payload positions by subtracting kDataOffset, and reads big-endian numbers,
 * fixed-size texts and the eight-word date. Each parser checks the minimum size first, reads its
 * fields in rising position order and returns nothing when the reader reports a failed read.
 */
#include "retrieval/LogRecord.h"

#include "bytes/ByteReader.h"

#include <algorithm>

namespace velquist {

namespace {

// Reads fields at their payload positions, in rising order, from a reply's data.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> data) : m_in(data) {}

    // Moves to a payload position (never back).
    RecordReader& at(std::size_t position)
    {
        // Payload position 7 is data index 0. A position behind the reader is ignored, so reading
        // goes on from where it is: after the u16 at 13 the reader stands at index 8, and at(15)
        // skips nothing.
        const std::size_t target = position - LogRecord::kDataOffset;
        if (target >= m_in.position())
            m_in.skip(target - m_in.position());
        return *this;
    }
    std::uint16_t u16()
    {
        std::uint16_t v = 0;
        m_in.u16be(v);
        return v;
    }
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        m_in.u32be(v);
        return v;
    }
    float f32()
    {
        float v = 0;
        m_in.f32be(v);
        return v;
    }
    double f64()
    {
        double v = 0;
        m_in.f64be(v);
        return v;
    }
    std::string text(std::size_t size)
    {
        std::string v;
        m_in.text(size, v);
        return v;
    }
    // A text that may end with the data: up to `size` bytes, at least one.
    std::string lastText(std::size_t size) { return text(std::max<std::size_t>(1, std::min(size, m_in.remaining()))); }
    LogRecord::Date date()
    {
        LogRecord::Date d;
        d.year = u16();
        d.month = u16();
        d.day = u16();
        // The fourth and eighth words are read and dropped to keep the reader in step.
        u16();
        d.second = u16();
        d.minute = u16();
        d.hour = u16();
        u16();
        return d;
    }
    bool ok() const { return m_in.ok(); }

private:
    ByteReader m_in;
};

std::optional<LogRecord::Entry> parseEntry(std::span<const std::uint8_t> data, std::size_t size,
                                           std::size_t datePosition, std::size_t codePosition)
{
    if (data.size() < size)
        return std::nullopt;
    RecordReader in(data);
    LogRecord::Entry e;
    // The text fills the bytes from position 7 up to the date: 92 bytes for an event (99 - 7), 72
    // for an audit entry (79 - 7).
    e.text = in.at(7).text(datePosition - 7);
    e.date = in.at(datePosition).date();
    e.code = in.at(codePosition).u16();
    if (!in.ok())
        return std::nullopt;
    return e;
}

} // namespace

std::optional<LogRecord::Entry> LogRecord::ParseEvent(std::span<const std::uint8_t> data)
{
    // kEventSize (110) covers the data through the code at 115..116.
    return parseEntry(data, kEventSize, 99, 115);
}

std::optional<LogRecord::Entry> LogRecord::ParseAudit(std::span<const std::uint8_t> data)
{
    return parseEntry(data, kAuditSize, 79, 95);
}

std::optional<LogRecord::Transaction> LogRecord::ParseTransaction(std::span<const std::uint8_t> data)
{
    if (data.size() < kTransactionSize)
        return std::nullopt;
    RecordReader in(data);
    Transaction t;
    t.number = in.at(7).u16();
    t.field11 = in.at(11).u16();
    t.batches = in.at(13).u16();
    t.date = in.at(15).date();
    // No at() is needed: the eight date words end at 30 and the counters follow at 31.
    for (auto& v : t.counters)
        v = in.u32(); // 31..50
    t.idCount = in.at(51).u16();
    for (auto& v : t.ids)
        v = in.text(10); // 53..252
    for (auto& v : t.reals)
        v = in.f32(); // 253..276
    for (auto& v : t.values)
        v = in.f64(); // 277..468
    for (auto& v : t.totals)
        v = in.f64(); // 469..508
    for (auto& v : t.groupValues)
        v = in.f64(); // 509..748
    // Positions 749..770 are skipped unread.
    t.texts[0] = in.at(771).text(22);
    // Five texts at 793, 813, 833, 853, 873, the last ending at 892 just before 893.
    for (std::size_t i = 0; i < 5; ++i)
        t.texts[1 + i] = in.at(793 + 20 * i).text(20);
    t.texts[6] = in.at(893).text(48);
    for (std::size_t i = 0; i < 3; ++i)
        t.texts[7 + i] = in.at(941 + 32 * i).text(32);
    t.texts[10] = in.at(1037).text(32);
    // With the minimal 1063 data bytes the reader is at index 1062 here, so only one byte remains
    // and lastText reads that one.
    t.texts[11] = in.at(1069).lastText(32);
    if (!in.ok())
        return std::nullopt;
    return t;
}

std::optional<LogRecord::Batch> LogRecord::ParseBatch(std::span<const std::uint8_t> data)
{
    if (data.size() < kBatchSize)
        return std::nullopt;
    RecordReader in(data);
    Batch b;
    b.number = in.at(7).u16();
    b.words[0] = in.at(11).u16();
    b.words[1] = in.at(13).u16();
    b.words[2] = in.at(15).u16();
    b.counter = in.at(17).u32();
    // The counter at 17..20 already leaves the reader at 21; this only keeps the layout explicit.
    in.at(21);
    for (auto& v : b.reals)
        v = in.f32(); // 21..48
    for (auto& v : b.values)
        v = in.f64(); // 49..96
    for (auto& v : b.moreValues)
        v = in.f64(); // 97..288
    b.textCount = in.at(289).u16();
    for (auto& v : b.texts)
        v = in.text(8); // 291..370
    // 6 groups of 12 + 6 values is 108 entries, and 6 x (48 + 48) bytes spans 371..946.
    b.groups.reserve(6 * 18);
    for (int g = 0; g < 6; ++g) { // 371..946
        for (int i = 0; i < 12; ++i)
            b.groups.push_back(double(in.f32()));
        for (int i = 0; i < 6; ++i)
            b.groups.push_back(in.f64());
    }
    in.at(947);
    for (auto& v : b.endReals)
        v = in.f32(); // 947..954
    b.endWord = in.at(955).u16();
    // The word at 955..956 leaves the reader at 957 already.
    in.at(957);
    for (auto& v : b.endValues)
        v = in.f64(); // 957..1052
    if (!in.ok())
        return std::nullopt;
    return b;
}

std::optional<LogRecord::BayTotals> LogRecord::ParseBayTotals(std::span<const std::uint8_t> data)
{
    if (data.size() < kBayTotalsSize)
        return std::nullopt;
    RecordReader in(data);
    BayTotals totals{};
    // Positions 7..10 are skipped; 180 doubles of 8 bytes fill 11..1450.
    in.at(11);
    for (auto& v : totals)
        v = in.f64(); // 11..1450
    if (!in.ok())
        return std::nullopt;
    return totals;
}

} // namespace velquist
