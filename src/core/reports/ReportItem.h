#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velquist {

class ArchiveReader;
class ArchiveWriter;
class CParam;
class DataItemCatalogue;

// One entry of a report definition: a fixed text or a data item's value, description or
// option text placed on the report's character grid, printed through a printf-style format
// and, optionally, only under a condition.
class ReportItem {
public:
    static constexpr std::uint16_t kSchema = 0;
    static constexpr const char* kClassName = "ReportItem";
    // The format field holds at most 13 characters and its NUL.
    static constexpr std::size_t kFormatSize = 14;
    static constexpr std::size_t kMaxFormatLength = kFormatSize - 1;
    // The text field of the file: 254 characters and the NUL.
    static constexpr std::size_t kTextSize = 255;
    static constexpr std::size_t kMaxTextLength = kTextSize - 1;

    enum ItemType : std::int32_t {
        DataValue = 0, // the data item's value through the format
        DataDescription = 1, // the data item's name
        UserText = 2, // the text
        DataValueText = 3, // the option text of the data item's value
    };
    static constexpr int kItemTypes = 4;
    // The item types' texts; the editor's "Item Type:" list offers the first three.
    static const std::array<std::string_view, kItemTypes>& ItemTypeTexts();

    // Print conditions: even ones from 2 on test the reference register, odd ones the entry's
    // own data item.
    static constexpr int kConditions = 9;
    static const std::array<std::string_view, kConditions>& ConditionTexts();

    // A new entry: a description of no data item yet, "New Item" at the top-left.
    ReportItem() = default;
    // A user text at a place (0-based line and column).
    ReportItem(int line, int column, std::string text);
    // A copy of `source` at another place.
    ReportItem(const ReportItem& source, int line, int column);
    ReportItem(const ReportItem&) = default;
    ReportItem& operator=(const ReportItem&) = default;

    std::int32_t line = 0;
    std::int32_t column = 0;
    std::int32_t itemType = DataDescription;
    // The item reference key (element index counted from 1; 0 for an item without elements);
    // 0 for a user text.
    std::uint32_t dataItemKey = 0;
    // The catalogue's record for the key, resolved when the entry is loaded; not stored.
    const CParam* dataItem = nullptr;
    std::string format = "%s";
    // A user text's text; for the other types the sample shown in the layout.
    std::string text = "New Item";
    std::uint32_t referenceKey = 0; // 0 = no reference register
    std::int32_t printCondition = 0;
    std::int32_t referenceAsOffset = 0;

    bool IsUserText() const { return itemType == UserText; }
    bool IsValue() const { return itemType == DataValue || itemType == DataValueText; }
    // The element of a key (bits 0..7), counted from 1; 0 for an item without elements.
    static int ElementOf(std::uint32_t key) { return int(key & 0xFF); }

    // The entry's part of the .RPX file (after its object tag).
    void Store(ArchiveWriter& ar) const;
    // Reads the fields and, for every type but user text, resolves the data item through
    // `catalogue` (none: no data item). Throws ArchiveError on a truncated file or a type or condition
    // outside the tables.
    void Load(ArchiveReader& ar, const DataItemCatalogue* catalogue);
    // Looks the data item up again (a user text has none).
    void Resolve(const DataItemCatalogue* catalogue);

    // The fields as stored, without the resolved record.
    bool SameFields(const ReportItem& other) const;
};

} // namespace velquist
