/*
 * Holds a report definition as a line-then-column sorted list of owned entries plus page settings,
 * and converts it to and from an archive image. Load reads every field into locals and commits
 * only once the whole file has passed its checks, then sorts the entries and notifies the views.
 * Save writes the same fields in the same order, so the two must change together. Every insertion
 * goes through insertSorted, which keeps the order FindEntryAt relies on and records the hint
 * entry for views. Width and total lines are cached, so recalcDerived must run after any change to
 * columns, lines per page or pages.
 */
#include "reports/CReport.h"

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "document/CFileHeader.h"

#include <algorithm>

namespace velquist {

namespace {

// An entry's smallest size in the file: its class reference and its fields.
constexpr std::size_t kMinEntryBytes = 2 + 4 * 4 + ReportItem::kFormatSize + ReportItem::kTextSize + 3 * 4;

bool before(const ReportItem& a, const ReportItem& b)
{
    // Two entries at the same place compare equal, neither before the other.
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

void checkPageSize(std::int32_t value, const char* what)
{
    // Throws so that Load's single catch turns it into the damaged-file message; 0 or 10000 is
    // refused with kMaxPageSize at 9999.
    if (value < 1 || value > CReport::kMaxPageSize)
        throw ArchiveError(std::string("the report's ") + what + " are out of range");
}

} // namespace

CReport::CReport(const DataItemCatalogue* catalogue) : m_catalogue(catalogue) {}

CReport::~CReport() { NotifyClosing(); }

bool CReport::OnNewDocument()
{
    m_entries.clear();
    // clear destroys the old entries, so the hint must not keep pointing at one of them.
    m_hintEntry = nullptr;
    m_title = kNewTitle;
    m_columns = kDefaultColumns;
    m_linesPerPage = kDefaultLinesPerPage;
    m_pages = 1;
    m_characterSet = 0;
    m_endWithFormFeed = 1;
    recalcDerived();
    UpdateAllViews();
    return true;
}

void CReport::recalcDerived()
{
    m_width = m_columns;
    m_totalLines = m_linesPerPage * m_pages;
}

// substr keeps at most 32 characters and leaves a shorter title as it is.
void CReport::SetReportTitle(const std::string& title) { m_title = title.substr(0, kMaxTitleLength); }

void CReport::SetPageSize(int columns, int linesPerPage)
{
    m_columns = columns;
    m_linesPerPage = linesPerPage;
    recalcDerived();
}

void CReport::SetPages(int pages)
{
    m_pages = pages;
    recalcDerived();
}

std::vector<std::uint8_t> CReport::Save() const
{
    ArchiveWriter ar;
    CFileHeader::ForType(CFileHeader::kReportMagic, kFileTypeText).Write(ar);
    ByteWriter& out = ar.bytes();
    out.i32le(m_columns); // 74
    out.i32le(m_linesPerPage); // 78
    out.i32le(m_pages); // 82
    out.i32le(m_characterSet); // 86
    out.i32le(m_endWithFormFeed); // 90, written by every revision after 7.0
    ar.writeTextField(m_title); // 94
    ar.writeCount(std::uint32_t(m_entries.size())); // 127
    for (const auto& entry : m_entries) {
        ar.writeObjectTag(ReportItem::kClassName, ReportItem::kSchema);
        entry->Store(ar);
    }
    return ar.take();
}

bool CReport::Load(std::span<const std::uint8_t> file, std::string& error)
{
    // Read everything first, so that a refused file changes nothing.
    CFileHeader header;
    std::int32_t columns = 0, linesPerPage = 0, pages = 0, characterSet = 0;
    // Files of revision 7.0 or lower carry no form-feed field and keep this 1.
    std::int32_t endWithFormFeed = 1; // what files without the field mean
    std::string title;
    Entries entries;
    try {
        ArchiveReader ar(file);
        header.Read(ar);
        if (header.magic != CFileHeader::kReportMagic) {
            error = "Unexpected file format.";
            return false;
        }
        columns = ar.readI32();
        linesPerPage = ar.readI32();
        pages = ar.readI32();
        characterSet = ar.readI32();
        // Only newer files have the field between the character set and the title; reading it from
        // an older file would shift the title and every entry by four bytes.
        if (header.revision > kLastRevisionWithoutFormFeed)
            endWithFormFeed = ar.readI32();
        checkPageSize(columns, "columns");
        checkPageSize(linesPerPage, "lines per page");
        checkPageSize(pages, "pages");
        title = ar.readTextField();
        const std::uint32_t count = ar.readCount();
        // A damaged count is refused before reserve, since each entry needs at least
        // kMinEntryBytes: with 1000 bytes left and a minimum of 100, at most 10 entries fit, so
        // the allocation stays bounded by the file's size.
        if (count > ar.remaining() / kMinEntryBytes)
            throw ArchiveError("more entries than the file can hold");
        entries.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            ar.readObjectTag(ReportItem::kClassName);
            auto entry = std::make_unique<ReportItem>();
            entry->Load(ar, m_catalogue);
            if (entry->line < 0 || entry->column < 0)
                throw ArchiveError("a report entry lies before the first line or column");
            entries.push_back(std::move(entry));
        }
    } catch (const ArchiveError& e) {
        error = std::string("The file is damaged: ") + e.what();
        return false;
    }
    // The list is kept sorted; a file written by hand need not be.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return before(*a, *b); });
    // Entries at the same place keep their file order, since the sort is stable; the document's
    // fields change only from here on.
    m_columns = columns;
    m_linesPerPage = linesPerPage;
    m_pages = pages;
    m_characterSet = characterSet;
    m_endWithFormFeed = endWithFormFeed;
    m_title = std::move(title);
    m_entries = std::move(entries);
    // The previous entries are freed by the move assignment, so the hint must not outlive them.
    m_hintEntry = nullptr;
    recalcDerived();
    UpdateAllViews();
    return true;
}

CReport::Entries::iterator CReport::find(const ReportItem& entry)
{
    // Matches by address, not content: only the very object in the list is found, never an equal
    // copy.
    return std::find_if(m_entries.begin(), m_entries.end(), [&entry](const auto& e) { return e.get() == &entry; });
}

ReportItem& CReport::insertSorted(std::unique_ptr<ReportItem> entry)
{
    // Inserts before the first entry that sorts strictly after the new one, so a new entry at an
    // occupied place goes after those already there: with (2,5) and (3,0) in the list, a new (2,5)
    // lands between them.
    const auto at = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return before(*entry, *e); });
    ReportItem& placed = **m_entries.insert(at, std::move(entry));
    m_hintEntry = &placed;
    UpdateAllViews(kHintEntry);
    return placed;
}

ReportItem& CReport::AddEntry(std::unique_ptr<ReportItem> entry) { return insertSorted(std::move(entry)); }

bool CReport::AddEntry(ReportItem& entry)
{
    // Taking the entry out lets it be placed by its changed line and column; removal clears the
    // hint if it pointed here, and insertSorted sets it again.
    auto taken = RemoveEntry(entry);
    if (!taken)
        return false;
    insertSorted(std::move(taken));
    return true;
}

std::unique_ptr<ReportItem> CReport::RemoveEntry(const ReportItem& entry)
{
    const auto it = find(entry);
    if (it == m_entries.end())
        return nullptr;
    std::unique_ptr<ReportItem> taken = std::move(*it);
    m_entries.erase(it);
    if (m_hintEntry == taken.get())
        m_hintEntry = nullptr;
    return taken;
}

ReportItem* CReport::FindEntryAt(int line, int column) const
{
    for (const auto& entry : m_entries) {
        // Sorted by line, so the scan stops at the first later line; with several entries at one
        // place, the first in the list is returned.
        if (entry->line > line)
            break;
        if (entry->line == line && entry->column == column)
            return entry.get();
    }
    return nullptr;
}

void CReport::SetCatalogue(const DataItemCatalogue* catalogue)
{
    m_catalogue = catalogue;
    // Each entry resolves its data item again against the new catalogue, which may be null.
    for (const auto& entry : m_entries)
        entry->Resolve(catalogue);
}

} // namespace velquist
