/*
 * Converts between a CReport and the byte image the controller takes. Build checks the report,
 * appends a form-feed entry when the report asks for one, encodes each entry as a fixed-size
 * record and collects the texts of text entries. The image is a header record, the entry records,
 * an all-zero end record, the NUL-terminated texts in entry order and one final 0 byte. Parse
 * walks that layout back, decodes each record with DecodeEntry and matches the texts to text
 * entries in order, then replaces the report's entries and page size. deviceKey and programKey
 * shift element keys between the program's counting and the controller's, so they must stay
 * inverse.
 */
#include "reports/ReportImage.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "model/CParam.h"
#include "model/DataItemCatalogue.h"
#include "reports/CReport.h"
#include "reports/ReportSample.h"
#include "text/Format.h"

#include <algorithm>
#include <memory>

namespace velquist {

namespace {

constexpr std::uint16_t kHeaderMark = 0x0001;
constexpr std::uint8_t kRecordKind = 3;
constexpr char kFormFeed = '\x0C';
// The largest 1-based line or column a record holds.
constexpr int kMaxPlace = 0xFFFF;

// Run data of the transaction, batch, product, product-for-batch and bay groups.
bool isRunDataGroup(int group) { return group == 16 || group == 17 || group == 18 || group == 19 || group == 38; }

// The controller counts elements from 0.
std::uint32_t deviceKey(std::uint32_t key, const CParam* item)
{
    // Only the key of an item with elements and a nonzero element is lowered by one; element 0, or
    // an item the catalogue lacks, passes unchanged.
    return item && item->elements != 0 && ReportItem::ElementOf(key) != 0 ? key - 1 : key;
}

// A key from the controller: its item, with the element counted from 1 again; null when the
// catalogue has no such item or the element lies past the item's last.
const CParam* programKey(std::uint32_t& key, const DataItemCatalogue* catalogue)
{
    const CParam* item = catalogue ? catalogue->FindDataItem(key) : nullptr;
    if (item && item->elements != 0) {
        // With 4 elements, controller element 3 is accepted and raised by one; element 4 lies past
        // the last and gives null, leaving the key in its controller form.
        if (ReportItem::ElementOf(key) + 1 > item->elements)
            return nullptr;
        key += 1;
    }
    return item;
}

bool isTextCode(std::uint32_t code) { return code == ReportImage::kCodeText || code == ReportImage::kCodeDescription; }

std::string placeText(const ReportItem& entry)
{
    // Places are shown 1-based, as the controller counts them.
    return Format("Report entry at line %d, column %d", int(entry.line) + 1, int(entry.column) + 1);
}

// Why an entry cannot be sent, or empty.
std::string cannotSend(const ReportItem& entry, const DataItemCatalogue* catalogue)
{
    // Encoding adds one and writes 16 bits, so 0xFFFE is the last place allowed and goes out as
    // 0xFFFF.
    if (entry.line < 0 || entry.column < 0 || entry.line >= kMaxPlace || entry.column >= kMaxPlace)
        return placeText(entry) + " lies outside what the Tarnvale III can place.";
    // The checks run in this order and only the first reason is returned; an entry whose IsValue
    // is false needs only a valid place.
    if (entry.IsValue() && !(entry.dataItemKey != 0 && catalogue && catalogue->FindDataItem(entry.dataItemKey)))
        return placeText(entry) +
               " has no data item known to PARAM.DAT. Choose its data register again or delete it before the download.";
    if (entry.IsValue() && entry.referenceKey != 0 && !(catalogue && catalogue->FindDataItem(entry.referenceKey)))
        return placeText(entry) + " refers to a reference register not known to PARAM.DAT. Choose it again or "
                                  "remove it before the download.";
    return {};
}

std::vector<std::uint8_t> headerRecord(const CReport& report)
{
    ByteWriter w;
    w.u16be(kHeaderMark); // 0
    w.u8(0); // 2
    w.u16be(0); // 3
    // The page size sits at bytes 5 and 6, where Parse reads it back; the rest of the record is
    // zero.
    w.u8(std::uint8_t(report.LinesPerPage())); // 5
    w.u8(std::uint8_t(report.Columns())); // 6
    w.bytes(std::vector<std::uint8_t>(ReportImage::kRecordSize - 7, 0));
    return w.take();
}

std::vector<std::uint8_t> withNul(const std::string& text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // This NUL marks the text's end, which Parse finds with std::find.
    bytes.push_back(0);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> ReportImage::Download::Bytes() const
{
    ByteWriter w;
    // This order is the layout Parse walks; the final 0 byte follows the last text.
    w.bytes(header);
    for (const auto& e : entries)
        w.bytes(e);
    w.bytes(endRecord);
    for (const auto& t : texts)
        w.bytes(t);
    w.u8(0);
    return w.take();
}

std::uint32_t ReportImage::EntryCode(const ReportItem& entry)
{
    switch (entry.itemType) {
    case ReportItem::DataValue:
        // An offset reference takes precedence over the run-data group.
        if (entry.referenceAsOffset != 0)
            return kCodeOffsetValue;
        // The group is taken from bits 16 to 23 of the data item key.
        return isRunDataGroup(int(entry.dataItemKey >> 16 & 0xFF)) ? kCodeRunValue : kCodeValue;
    case ReportItem::DataValueText: return kCodeValueText;
    default: return kCodeText; // user texts and descriptions go with their text
    }
}

std::vector<std::uint8_t> ReportImage::EncodeEntry(const ReportItem& entry, std::uint32_t textIndex,
                                                   const DataItemCatalogue* catalogue)
{
    const std::uint32_t code = EntryCode(entry);
    const CParam* item = catalogue ? catalogue->FindDataItem(entry.dataItemKey) : nullptr;
    const CParam* reference =
        entry.referenceKey != 0 && catalogue ? catalogue->FindDataItem(entry.referenceKey) : nullptr;
    // Text entries carry the index of their text in the text area instead of a data item key.
    std::uint32_t key = isTextCode(code) ? textIndex : deviceKey(entry.dataItemKey, item);
    std::uint32_t referenceKey = reference ? deviceKey(entry.referenceKey, reference) : 0;
    // In the offset form the two keys travel swapped; DecodeEntry swaps them back.
    if (code == kCodeOffsetValue)
        std::swap(key, referenceKey);
    ByteWriter w;
    w.u16be(std::uint16_t(entry.line + 1)); // 0
    w.u16be(std::uint16_t(entry.column + 1)); // 2
    w.u8(0); // 4
    w.u8(kRecordKind); // 5
    w.text(entry.format.substr(0, ReportItem::kMaxFormatLength), kFormatSize); // 6
    w.u32be(code); // 30
    w.u32be(key); // 34
    w.u32be(referenceKey); // 38
    w.i16be(std::int16_t(entry.printCondition)); // 42
    w.bytes(std::vector<std::uint8_t>(6, 0)); // 44
    return w.take();
}

std::optional<ReportImage::Download> ReportImage::Build(const CReport& report, std::string& message)
{
    const auto& entries = report.GetEntries();
    if (entries.empty()) {
        message = "No Entries Defined. Nothing to download.";
        return std::nullopt;
    }
    if (report.Columns() < 1 || report.Columns() > kMaxPageSize || report.LinesPerPage() < 1 ||
        report.LinesPerPage() > kMaxPageSize) {
        message = Format("The report's page size (%d columns x %d lines) cannot be sent: the Tarnvale III takes 1 "
                         "to 255 columns and 1 to 255 lines per page.",
                         report.Columns(), report.LinesPerPage());
        return std::nullopt;
    }
    // The form feed travels as one more user text at the end; the document never holds it.
    std::vector<const ReportItem*> sent;
    for (const auto& entry : entries)
        sent.push_back(entry.get());
    // Placed on the last entry's line at the last column; since the list is sorted, that is the
    // report's last line. It lives only for this call, which is why sent holds pointers.
    const ReportItem formFeed(entries.back()->line, report.Columns() - 1, std::string(1, kFormFeed));
    if (report.EndWithFormFeed())
        sent.push_back(&formFeed);

    Download image;
    image.header = headerRecord(report);
    // Starts with the header record, the end record and the final 0 byte; each entry adds a record
    // and each text its length plus its NUL, so two entries, one of them the text "ABC", give 4
    // records plus 5 bytes.
    std::size_t total = 2 * kRecordSize + 1;
    std::uint32_t textIndex = 0;
    for (const ReportItem* entry : sent) {
        if (std::string why = cannotSend(*entry, report.Catalogue()); !why.empty()) {
            message = why;
            return std::nullopt;
        }
        image.entries.push_back(EncodeEntry(*entry, textIndex, report.Catalogue()));
        total += kRecordSize;
        if (isTextCode(EntryCode(*entry))) {
            image.texts.push_back(withNul(entry->text));
            total += image.texts.back().size();
            // Only text entries advance the index: a text, a value and a text get indices 0 and 1.
            ++textIndex;
        }
    }
    if (total > kMaxImage) {
        message = Format("Report too large for the Tarnvale III (%u bytes, at most %u) - reduce the number of entries "
                         "or the length of their texts",
                         unsigned(total), unsigned(kMaxImage));
        return std::nullopt;
    }
    // All zeros, so its code at offset 30 reads 0, where Parse stops.
    image.endRecord.assign(kRecordSize, 0);
    image.totalSize = std::uint32_t(total);
    return image;
}

ReportItem ReportImage::DecodeEntry(std::span<const std::uint8_t, kRecordSize> record,
                                    const DataItemCatalogue* catalogue, std::string& problem)
{
    problem.clear();
    ByteReader in(record);
    std::uint16_t line = 0, column = 0;
    std::string format;
    std::uint32_t code = 0, key = 0, referenceKey = 0;
    std::int16_t condition = 0;
    in.u16be(line);
    in.u16be(column);
    // Skips the zero byte and the record kind at offsets 4 and 5, which are not checked.
    in.skip(2);
    in.text(kFormatSize, format);
    in.u32be(code);
    in.u32be(key);
    in.u32be(referenceKey);
    in.i16be(condition);

    ReportItem entry;
    // A place of 0 decodes to -1, which Parse refuses as damaged.
    entry.line = int(line) - 1;
    entry.column = int(column) - 1;
    entry.format = format.substr(0, ReportItem::kMaxFormatLength);
    entry.printCondition = condition;
    if (code == kCodeOffsetValue) {
        std::swap(key, referenceKey);
        entry.referenceAsOffset = 1;
    }
    // The reference is kept even when the catalogue lacks it; the entry still loads with the
    // problem noted.
    if (referenceKey != 0) {
        if (!programKey(referenceKey, catalogue))
            problem = placeText(entry) + Format(" refers to a reference register that PARAM.DAT does not know (%08X).",
                                                unsigned(referenceKey));
        entry.referenceKey = referenceKey;
    }
    switch (code) {
    case kCodeOffsetValue:
    case kCodeRunValue:
    case kCodeValue: entry.itemType = ReportItem::DataValue; break;
    case kCodeValueText: entry.itemType = ReportItem::DataValueText; break;
    case kCodeText:
        entry.itemType = ReportItem::UserText;
        // Text entries get their text from the text area in Parse, so they return before any data
        // item lookup.
        entry.text.clear(); // from the text area
        return entry;
    case kCodeDescription: entry.itemType = ReportItem::DataDescription; break;
    default:
        problem = placeText(entry) + Format(" has an entry code this program does not know (%04X).", unsigned(code));
        // An unknown code leaves the item type at ReportItem's default and skips the data item.
        return entry;
    }
    // Kept so the message shows the key as the controller sent it, since programKey may raise key.
    const std::uint32_t deviceForm = key;
    entry.dataItem = programKey(key, catalogue);
    entry.dataItemKey = key;
    if (!entry.dataItem) {
        problem =
            placeText(entry) + Format(" names a data item that PARAM.DAT does not know (%08X).", unsigned(deviceForm));
        // The entry still loads, with a placeholder sample text and its key in the controller
        // form.
        entry.text = ReportSample::kNone;
        return entry;
    }
    entry.text = entry.itemType == ReportItem::DataDescription ? entry.dataItem->name
                                                               : ReportSample::SampleText(entry, entry.dataItem);
    return entry;
}

bool ReportImage::Parse(std::span<const std::uint8_t> image, CReport& report, std::string& message,
                        std::vector<std::string>& problems)
{
    const auto damaged = [&message](const char* why) {
        message = std::string("The report read from the Tarnvale III is damaged: ") + why + ".";
        return false;
    };
    if (image.size() < kRecordSize)
        return damaged("it is shorter than its header");
    const int linesPerPage = image[5];
    const int columns = image[6];
    if (linesPerPage == 0 || columns == 0)
        return damaged("its page size is 0");

    std::vector<std::unique_ptr<ReportItem>> entries;
    std::vector<std::uint32_t> codes;
    std::vector<std::string> found;
    std::size_t at = kRecordSize;
    for (;; at += kRecordSize) {
        // at only advances past records that were fully present, so it never exceeds the size and
        // the subtraction cannot wrap.
        if (image.size() - at < kRecordSize)
            return damaged("it ends before its end record");
        const auto record = image.subspan(at).first<kRecordSize>();
        ByteReader in(record);
        std::uint32_t code = 0;
        in.skip(30);
        in.u32be(code);
        // The all-zero end record is where the code at offset 30 reads 0.
        if (code == 0)
            break;
        std::string problem;
        auto entry = std::make_unique<ReportItem>(DecodeEntry(record, report.Catalogue(), problem));
        if (entry->line < 0 || entry->column < 0)
            return damaged("an entry lies on line or column 0");
        if (entry->printCondition < 0 || entry->printCondition >= ReportItem::kConditions)
            return damaged("an entry has a print condition that does not exist");
        // Problems about unknown keys do not stop the parse; they are handed back in problems.
        if (!problem.empty())
            found.push_back(problem);
        codes.push_back(code);
        entries.push_back(std::move(entry));
    }
    // The texts of the text entries follow the end record, in entry order.
    at += kRecordSize;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Every text-code entry consumes one string, keeping texts matched to entries; a
        // description's string is skipped, since DecodeEntry took its text from the catalogue.
        if (!isTextCode(codes[i]))
            continue;
        const auto rest = image.subspan(at);
        const auto nul = std::find(rest.begin(), rest.end(), std::uint8_t(0));
        if (nul == rest.end())
            return damaged("its texts end early");
        if (entries[i]->IsUserText())
            entries[i]->text = std::string(rest.begin(), nul).substr(0, ReportItem::kMaxTextLength);
        at += std::size_t(nul - rest.begin()) + 1;
    }
    // A user text with a form feed at the very end is how the report asks for one.
    const bool formFeed =
        !entries.empty() && entries.back()->IsUserText() && entries.back()->text.find(kFormFeed) != std::string::npos;
    // The last entry in image order, before any sorting, is checked; a form feed anywhere in that
    // user text counts, and the flag replaces the entry.
    if (formFeed)
        entries.pop_back();

    // The report changes only once the whole image has been read; its title, pages and character
    // set stay as they were.
    report.DeleteEntries();
    report.SetPageSize(columns, linesPerPage);
    report.SetEndWithFormFeed(formFeed);
    // Each AddEntry places the entry in sorted order and updates the views.
    for (auto& entry : entries)
        report.AddEntry(std::move(entry));
    // Appended, so problems the caller already holds are kept.
    problems.insert(problems.end(), found.begin(), found.end());
    return true;
}

} // namespace velquist
