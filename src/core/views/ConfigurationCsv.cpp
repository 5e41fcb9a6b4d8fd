/*
 * Writes a document's held values as CSV: the heading, then one row per entry of HeldValues::Of,
 * each cell passed through Cell and each row ended by addRow with CR LF.
 */
#include "views/ConfigurationCsv.h"

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "text/CharacterSet.h"
#include "views/HeldValues.h"

#include <vector>

namespace velquist {

namespace {

std::string number(int n) { return std::to_string(n); }

void addRow(std::string& out, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += ',';
        out += ConfigurationCsv::Cell(cells[i]);
    }
    out += "\r\n";
}

} // namespace

std::string ConfigurationCsv::Cell(std::string_view text)
{
    // An empty text is never quoted; the empty check keeps front() and back() off an empty view.
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return std::string(text);
    std::string cell = "\"";
    for (char c : text) {
        // Doubling: say "hi" is written "say ""hi""".
        if (c == '"')
            cell += '"';
        cell += c;
    }
    return cell + '"';
}

std::string ConfigurationCsv::Of(const CTarn3Doc& doc)
{
    std::string out = std::string(kHeading) + "\r\n";
    for (const HeldValue& v : HeldValues::Of(doc)) {
        const CDirectory::Shape& shape = CDirectory::ShapeOf(v.directoryType);
        // A recipe is named by its place text, every other directory by its shape's name.
        std::string directory = v.directoryType == CDirectory::Recipe ? v.place : shape.name;
        // Arm and instance are 0-based: arm 0 with meter instance 1 writes Arm 1, Meter 2; arm -1
        // leaves the cell empty.
        const std::string arm = v.arm >= 0 ? number(v.arm + 1) : "";
        const std::string meter = v.directoryType == CDirectory::Meter ? number(v.instance + 1) : "";
        const std::string product = v.directoryType == CDirectory::Product ? number(v.instance + 1) : "";
        // Definition names are plain text of the first code page; values are in the document's.
        addRow(out, {directory, arm, meter, product, number(v.code), CharacterSet::DecodeToUtf8(0, v.name),
                     CharacterSet::DecodeToUtf8(doc.CodePage(), v.value), v.level >= 0 ? number(v.level + 1) : ""});
    }
    return out;
}

} // namespace velquist
