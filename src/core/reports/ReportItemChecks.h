#pragma once

#include <string>

namespace velquist {

class CParam;
class CReport;
class DataItemCatalogue;
class ReportItem;

// The checks the item dialogs run on OK, as functions of the entry's fields, so that the
// window and the tests share them. Each gives the message to show, or an empty text.
class ReportItemChecks {
public:
    static constexpr const char* kAlreadyAnItem =
        "Already an item at that line/column -  choose another line or column";

    // Another entry of the report at the 0-based place; `entry` itself may keep its place.
    static std::string CheckPlace(const CReport& report, const ReportItem* entry, int line, int column);
    // The format against the data type the entry prints ("Invalid Format String - ...").
    static std::string CheckFormat(const ReportItem& entry, const CParam* dataItem);

    // Whether "Use reference register's value as the offset for this item" can be checked: a
    // reference register of an integer type, and a data item with at least 2 elements.
    static bool OffsetAllowed(const CParam* dataItem, const CParam* reference);
    // The advanced options (reference, offset flag, print condition) of `entry`; the groups of
    // Batch, Product Run and Recipe Run Data come from `catalogue`.
    static std::string CheckAdvanced(const ReportItem& entry, const DataItemCatalogue& catalogue);
};

} // namespace velquist
