/*
 * Builds the text lines of a log file from parsed records: each method formats one record's fields
 * with Format into comma-separated text ending in "\n", and controller texts pass through Text for
 * the code-page conversion. Date, CountedTexts and appendEach are the shared pieces; the headings
 * are written between records by the caller.
 */
#include "retrieval/LogLines.h"

#include "text/CharacterSet.h"
#include "text/Format.h"

namespace velquist {

namespace {

// Each value is widened to double so one "%f" pattern serves float and double arrays and the
// vector alike; the pattern decides whether the comma comes before or after.
template <typename Container>
void appendEach(std::string& out, const char* pattern, const Container& values)
{
    for (const auto& v : values)
        out += Format(pattern, double(v));
}

} // namespace

std::string LogLines::Text(const std::string& bytes) const { return CharacterSet::DecodeToUtf8(m_codePage, bytes); }

template <std::size_t N>
std::string LogLines::CountedTexts(const std::array<std::string, N>& texts, std::uint16_t count) const
{
    std::string out;
    // Bounded by both N and count: a count of 25 over 20 ids reads 20, a count of 0 writes
    // nothing; empty texts are skipped along with their blank.
    for (std::size_t i = 0; i < N && i < count; ++i)
        if (!texts[i].empty())
            out += Text(texts[i]) + " ";
    return out;
}

std::string LogLines::Date(const LogRecord::Date& d)
{
    // Written month/day/year although Date stores the year first; an unused record prints as
    // "00/00/0000,00:00:00,".
    return Format("%02u/%02u/%04u,%02u:%02u:%02u,", unsigned(d.month), unsigned(d.day), unsigned(d.year),
                  unsigned(d.hour), unsigned(d.minute), unsigned(d.second));
}

std::string LogLines::ArmHeading(int arm) { return Format("Transaction data for Arm %d\n", arm); }

std::string LogLines::BayHeading(char bay) { return Format("Transaction data for Bay %c\n", bay); }

std::string LogLines::Entry(std::uint32_t sequence, const LogRecord::Entry& entry) const
{
    return Format("%lu,%d,", static_cast<unsigned long>(sequence), int(entry.code)) + Date(entry.date) +
           Text(entry.text) + "\n";
}

std::string LogLines::Transaction(const LogRecord::Transaction& t) const
{
    std::string out = Format("%d,%u,%u,", int(t.number), unsigned(t.field11), unsigned(t.batches));
    out += Date(t.date);
    // Each counter carries its own trailing comma, so the line runs straight on into the id count.
    for (std::uint32_t v : t.counters)
        out += Format("%lu,", static_cast<unsigned long>(v));
    out += Format("%d,", int(t.idCount));
    out += CountedTexts(t.ids, t.idCount);
    // From here the comma precedes each value, because the ids end with a blank rather than a
    // comma.
    appendEach(out, ",%f", t.reals);
    appendEach(out, ",%f", t.values);
    appendEach(out, ",%f", t.totals);
    appendEach(out, ",%f", t.groupValues);
    for (const std::string& text : t.texts)
        out += "," + Text(text);
    return out + "\n";
}

std::string LogLines::Batch(const LogRecord::Batch& b) const
{
    // The line starts with a blank; the first groups take trailing commas, those after the texts
    // leading ones.
    std::string out = Format(" Batch %d,", int(b.number));
    for (std::uint16_t v : b.words)
        out += Format("%ld,", long(v));
    out += Format("%lu,", static_cast<unsigned long>(b.counter));
    appendEach(out, "%f,", b.reals);
    appendEach(out, "%f,", b.values);
    appendEach(out, "%f,", b.moreValues);
    out += Format("%d,", int(b.textCount));
    out += CountedTexts(b.texts, b.textCount);
    appendEach(out, ",%f", b.groups);
    appendEach(out, ",%f", b.endReals);
    out += Format(",%ld", long(b.endWord));
    appendEach(out, ",%f", b.endValues);
    return out + "\n";
}

std::string LogLines::BayTotals(const LogRecord::BayTotals& totals)
{
    std::string out = "Bay Nonresettables: ";
    appendEach(out, "%f,", totals);
    return out + "\n";
}

} // namespace velquist
