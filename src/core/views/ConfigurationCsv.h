#pragma once

#include <string>
#include <string_view>

namespace velquist {

class CTarn3Doc;

// A configuration's values as comma-separated text for a spreadsheet: a heading row, then one
// row per code that holds a value, in listing order: directory, arm, meter, product, code,
// name, value, level (1..5, empty when none is set). Cells that need it are quoted, quotes
// doubled; lines end in CR LF. Texts are UTF-8, decoded from the document's code page.
class ConfigurationCsv {
public:
    static constexpr const char* kHeading = "Directory,Arm,Meter,Product,Code,Name,Value,Level";

    static std::string Of(const CTarn3Doc& doc);
    // A cell as it is written: quoted when it holds a comma, a quote, a line break or
    // leading or trailing spaces.
    static std::string Cell(std::string_view text);
};

} // namespace velquist
