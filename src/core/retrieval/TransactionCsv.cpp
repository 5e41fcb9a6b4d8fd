/*
 * Builds the CSV text of transaction records. Header names each column, and each Row call writes
 * one record in that same column order. Text cells pass through Cell for quoting, and ID and text
 * fields pass through the LogLines built for the constructor's code page.
 */
#include "retrieval/TransactionCsv.h"

#include "text/Format.h"

namespace velquist {

namespace {

void numbered(std::string& out, const char* name, int count)
{
    for (int i = 1; i <= count; ++i)
        out += Format(",%s %d", name, i);
}

template <typename Container>
void appendEach(std::string& out, const Container& values)
{
    // Each number goes out with six decimals ("%f"), so 2 becomes 2.000000.
    for (const auto& v : values)
        out += Format(",%f", double(v));
}

} // namespace

std::string TransactionCsv::Cell(std::string_view text)
{
    // Text without a comma, quote or line break is returned as it stands. Other text is wrapped in
    // quotes with each inner quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string TransactionCsv::Header()
{
    std::string out = "Unit,Sequence,Number,Field 11,Batches,Date";
    numbered(out, "Counter", 5);
    out += ",ID Count,IDs";
    numbered(out, "Real", 6);
    numbered(out, "Value", 24);
    numbered(out, "Total", 5);
    for (int g = 1; g <= 6; ++g)
        for (int v = 1; v <= 5; ++v)
            out += Format(",Group %d Value %d", g, v);
    numbered(out, "Text", 12);
    return out + "\n";
}

std::string TransactionCsv::Row(std::string_view unit, std::uint32_t sequence, const LogRecord::Transaction& t) const
{
    std::string out = Cell(unit);
    // The trailing comma leads into the date cell, which is not passed through Cell because it
    // holds no comma or quote.
    out += Format(",%lu,%u,%u,%u,", static_cast<unsigned long>(sequence), unsigned(t.number), unsigned(t.field11),
                  unsigned(t.batches));
    const LogRecord::Date& d = t.date;
    out += Format("%04u-%02u-%02u %02u:%02u:%02u", unsigned(d.year), unsigned(d.month), unsigned(d.day),
                  unsigned(d.hour), unsigned(d.minute), unsigned(d.second));
    for (std::uint32_t v : t.counters)
        out += Format(",%lu", static_cast<unsigned long>(v));
    out += Format(",%u,", unsigned(t.idCount));
    std::string ids;
    // Only the first idCount entries are used and empty ones are skipped. The rest are joined by
    // one blank into a single quoted-if-needed cell.
    for (std::size_t i = 0; i < t.ids.size() && i < t.idCount; ++i)
        if (!t.ids[i].empty())
            ids += (ids.empty() ? "" : " ") + m_lines.Text(t.ids[i]);
    out += Cell(ids);
    appendEach(out, t.reals);
    appendEach(out, t.values);
    appendEach(out, t.totals);
    appendEach(out, t.groupValues);
    for (const std::string& text : t.texts)
        out += "," + Cell(m_lines.Text(text));
    return out + "\n";
}

} // namespace velquist
