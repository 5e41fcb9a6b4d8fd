/*
 * Renders a report definition as lines of text for the command line. SamplePrintout lays each
 * entry's text into a sparse map of rows, clipped to the report's width and to its line count
 * capped at 10000, then turns the map into a dense list with empty lines in the gaps. EntryLine
 * describes one entry from its type, text or register name, format, condition and reference. Show
 * joins the heading, the printout decoded from the report's character set to UTF-8, and one
 * EntryLine per entry.
 */
#include "reports/ReportListing.h"

#include "model/CParam.h"
#include "model/DataItemCatalogue.h"
#include "reports/CReport.h"
#include "reports/ReportSample.h"
#include "text/CharacterSet.h"
#include "text/Format.h"

#include <algorithm>
#include <map>

namespace velquist {

namespace {

// Control characters would move the terminal's cursor instead of showing a cell.
std::string printable(std::string text)
{
    // Only bytes below 0x20 become spaces; bytes from 0x80 up are kept for the code-page decode
    // later.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A damaged or odd file may place an entry millions of lines down; the printout stops here
// (the entry lines still list every entry).
constexpr int kMaxPrintoutLines = 10000;

} // namespace

std::vector<std::string> ReportListing::SamplePrintout(const CReport& report)
{
    // Rows by line, so that an entry far down a long report does not allocate every line.
    std::map<int, std::string> rows;
    // A negative width becomes 0, so the column test below skips every entry.
    const std::size_t width = std::size_t(std::max(report.Width(), 0));
    for (const auto& entry : report.GetEntries()) {
        // An entry whose start lies outside the lines or columns is dropped whole rather than
        // clipped.
        if (entry->line < 0 || entry->line >= std::min(report.TotalLines(), kMaxPrintoutLines) || entry->column < 0 ||
            std::size_t(entry->column) >= width)
            continue;
        const std::string text = printable(entry->text);
        const std::size_t column = std::size_t(entry->column);
        // Text running past the right edge is cut, e.g. width 40, column 35 and 10 characters
        // writes 5.
        const std::size_t n = std::min(text.size(), width - column);
        std::string& row = rows[entry->line];
        // A row grows only to its furthest entry; where entries overlap, the later one in the list
        // overwrites the earlier.
        if (row.size() < column + n)
            row.resize(column + n, ' ');
        row.replace(column, n, text, 0, n);
    }
    std::vector<std::string> lines;
    for (auto& [line, row] : rows) {
        lines.resize(std::size_t(line), std::string());
        // An all-blank row gives npos, and npos + 1 wraps to 0, so the row becomes empty.
        row.erase(row.find_last_not_of(' ') + 1);
        lines.push_back(std::move(row));
    }
    return lines;
}

std::string ReportListing::EntryLine(const CReport& report, const ReportItem& entry)
{
    const int set = report.CharacterSet();
    // The grid is 0-based; the listing counts lines and columns from 1.
    std::string line = Format("Line %d, Col %d  ", int(entry.line) + 1, int(entry.column) + 1);
    const auto& types = ReportItem::ItemTypeTexts();
    // A type outside the table adds no name instead of indexing past the array.
    if (entry.itemType >= 0 && entry.itemType < ReportItem::kItemTypes)
        line += std::string(types[std::size_t(entry.itemType)]) + ": ";
    if (entry.IsUserText())
        line += quoted(CharacterSet::DecodeToUtf8(set, printable(entry.text)));
    else
        line += CharacterSet::DecodeToUtf8(set, ReportSample::RegisterText(entry, entry.dataItem));
    if (!entry.IsUserText())
        line += "  format " + quoted(CharacterSet::DecodeToUtf8(set, entry.format));
    const auto& conditions = ReportItem::ConditionTexts();
    // Condition 0 adds nothing, and a condition outside the table is skipped.
    if (entry.printCondition > 0 && entry.printCondition < ReportItem::kConditions)
        line += "  " + std::string(conditions[std::size_t(entry.printCondition)]);
    if (entry.referenceKey != 0) {
        // Without a catalogue, or with an unknown key, the reference shows as its key in eight hex
        // digits, e.g. 0x1A05 as 00001A05.
        const CParam* reference = report.Catalogue() ? report.Catalogue()->FindDataItem(entry.referenceKey) : nullptr;
        std::string name = reference ? reference->name : Format("%08X", unsigned(entry.referenceKey));
        // The element suffix comes from the key's low byte, and only for an item that has
        // elements.
        if (reference && reference->elements != 0)
            name += Format("(%d)", ReportItem::ElementOf(entry.referenceKey));
        line += "  reference " + CharacterSet::DecodeToUtf8(set, name);
        if (entry.referenceAsOffset != 0)
            line += " as offset";
    }
    return line;
}

std::vector<std::string> ReportListing::Show(const CReport& report)
{
    const int set = report.CharacterSet();
    std::vector<std::string> out;
    // "page" takes an s for every count but exactly 1.
    out.push_back(Format("%s: %d columns x %d lines, %d page%s%s", report.ReportTitle().c_str(), report.Columns(),
                         report.LinesPerPage(), report.Pages(), report.Pages() == 1 ? "" : "s",
                         report.EndWithFormFeed() ? ", ends with a form feed" : ""));
    out.emplace_back();
    for (const std::string& row : SamplePrintout(report))
        out.push_back(CharacterSet::DecodeToUtf8(set, row));
    out.emplace_back();
    for (const auto& entry : report.GetEntries())
        out.push_back(EntryLine(report, *entry));
    return out;
}

} // namespace velquist
