/*
 * Gives report entries their type and condition text tables, their constructors and their binary
 * form in the .RPX file. Store writes the fields in a fixed order, as little-endian 32-bit
 * integers and fixed-size text fields. Load reads them back in that same order, rejects a type or
 * condition outside the tables, and only then resolves the data item through the catalogue.
 * Resolve can also be called on its own, and SameFields compares only what Store writes.
 */
#include "reports/ReportItem.h"

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "model/DataItemCatalogue.h"

namespace velquist {

namespace {

// A field of the file: the text up to its first NUL, cut to the field less its NUL.
std::string fieldText(const std::vector<std::uint8_t>& bytes)
{
    // The whole field is copied and cut at its first NUL; a field with no NUL gives npos, so
    // substr keeps all of it, e.g. a 14-byte format "%8.2f" plus NULs gives "%8.2f".
    std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find('\0'));
}

} // namespace

const std::array<std::string_view, ReportItem::kItemTypes>& ReportItem::ItemTypeTexts()
{
    // Built once on the first call; the order follows the ItemType values 0..3, so an entry's
    // itemType indexes it directly.
    static const std::array<std::string_view, kItemTypes> texts = {
        "Run/Program Data Value",
        "Run/Program Data Description",
        "User-defined Text",
        "Run/Program Data Value (text)",
    };
    return texts;
}

const std::array<std::string_view, ReportItem::kConditions>& ReportItem::ConditionTexts()
{
    // Indexed by printCondition: 0 prints always, odd conditions from 1 test the entry's own item
    // and even ones from 2 the reference register.
    static const std::array<std::string_view, kConditions> texts = {
        "Always print this entry",
        "Print if value is nonzero",
        "Print if reference value is nonzero",
        "Print if indicated batch was delivered",
        "Print if reference register's batch was delivered",
        "Print if this product was delivered",
        "Print if reference register's product was delivered",
        "Print if this recipe was delivered",
        "Print if reference register's recipe was delivered",
    };
    return texts;
}

ReportItem::ReportItem(int line_, int column_, std::string text_)
    : line(line_), column(column_), itemType(UserText), text(std::move(text_))
{
}

// Delegating to the copy constructor copies every field, the resolved dataItem pointer included;
// only the place is then changed.
ReportItem::ReportItem(const ReportItem& source, int line_, int column_) : ReportItem(source)
{
    line = line_;
    column = column_;
}

void ReportItem::Store(ArchiveWriter& ar) const
{
    ByteWriter& out = ar.bytes();
    out.i32le(line);
    out.i32le(column);
    out.i32le(itemType);
    out.u32le(dataItemKey);
    // Texts longer than the field less one are cut, e.g. a 20-character format keeps its first 13,
    // so the field keeps room for its NUL.
    out.text(format.substr(0, kMaxFormatLength), kFormatSize);
    out.text(text.substr(0, kMaxTextLength), kTextSize);
    out.u32le(referenceKey);
    out.i32le(printCondition);
    out.i32le(referenceAsOffset);
}

void ReportItem::Load(ArchiveReader& ar, const DataItemCatalogue* catalogue)
{
    // Must read in exactly the order Store writes; a field added to one must be added to the other
    // at the same place.
    line = ar.readI32();
    column = ar.readI32();
    itemType = ar.readI32();
    dataItemKey = ar.readU32();
    format = fieldText(ar.readBytes(kFormatSize));
    text = fieldText(ar.readBytes(kTextSize));
    referenceKey = ar.readU32();
    printCondition = ar.readI32();
    referenceAsOffset = ar.readI32();
    // The tables name every type and condition: anything else is a damaged file.
    if (itemType < 0 || itemType >= kItemTypes || printCondition < 0 || printCondition >= kConditions)
        throw ArchiveError("a report entry's type or print condition is out of range");
    // Reached only after the range check, so a rejected entry is never looked up.
    Resolve(catalogue);
}

void ReportItem::Resolve(const DataItemCatalogue* catalogue)
{
    // Key 0 is "no data item chosen yet", whatever the catalogue's first record is.
    dataItem = !IsUserText() && dataItemKey != 0 && catalogue ? catalogue->FindDataItem(dataItemKey) : nullptr;
}

// The resolved dataItem is left out, so entries resolved through different catalogues still match
// when their stored fields do.
bool ReportItem::SameFields(const ReportItem& o) const
{
    return line == o.line && column == o.column && itemType == o.itemType && dataItemKey == o.dataItemKey &&
           format == o.format && text == o.text && referenceKey == o.referenceKey &&
           printCondition == o.printCondition && referenceAsOffset == o.referenceAsOffset;
}

} // namespace velquist
