#pragma once

#include <string>

namespace velquist {

class CParam;
class ReportItem;

// What the item dialog and the layout show for an entry: the data register's name, the
// sample of the value as the controller would print it, and the format an entry of its type
// and data item starts with. Formats come from files and the controller: they run only
// through the checked printf helper, one conversion of the type the value has.
class ReportSample {
public:
    static constexpr const char* kNone = "<none>";

    // "Data Register:": empty for a user text, "<none>" without a data item, else the item's
    // name, with "(n)" for its element unless the entry is a description.
    static std::string RegisterText(const ReportItem& entry, const CParam* dataItem);
    // "Item Value:" and the text shown in the layout: a user text's own text, "<none>"
    // without a data item, else the entry's format applied to what the item would print.
    static std::string SampleText(const ReportItem& entry, const CParam* dataItem);
    // The format an entry of this type and data item starts with: "%s" for texts, names and
    // option lists, the item's own display format with its width and precision written in
    // for numbers. Without a data item the entry keeps its format.
    static std::string DefaultFormat(const ReportItem& entry, const CParam* dataItem);

    // After the type or the data item changed: the default format, and the sample as the
    // entry's text (a user text keeps its text).
    static void ApplyDefaults(ReportItem& entry, const CParam* dataItem);
    // A value of a numeric item whose format does not pass the check for the item's type
    // gets the default format; every entry but a user text gets its sample as its text.
    static void Refresh(ReportItem& entry, const CParam* dataItem);
};

} // namespace velquist
