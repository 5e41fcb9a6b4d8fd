#pragma once

#include "document/CDocument.h"
#include "reports/ReportItem.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class DataItemCatalogue;

// A report definition: the page size of one of the controller's printed reports and its
// entries on the character grid, kept sorted by line, then column. Saved as an .RPX file.
class CReport : public CDocument {
public:
    static constexpr const char* kFileTypeText = "TarnvaleREZA Report Def (.RPX)";
    static constexpr const char* kNewTitle = "New Report";
    static constexpr std::size_t kMaxTitleLength = 32;
    static constexpr int kDefaultColumns = 80;
    static constexpr int kWideColumns = 132;
    static constexpr int kDefaultLinesPerPage = 60;
    // Files up to this revision have no form-feed field.
    static constexpr float kLastRevisionWithoutFormFeed = 7.0f;
    // Page sizes a file may hold; anything else is a damaged file.
    static constexpr int kMaxPageSize = 9999;
    // The hint of an update that concerns one entry (HintEntry()).
    static constexpr int kHintEntry = 1;

    using Entries = std::vector<std::unique_ptr<ReportItem>>;

    // The catalogue resolves the entries' data items; without one no entry has a data item.
    explicit CReport(const DataItemCatalogue* catalogue = nullptr);
    ~CReport() override;

    // A new report: no entries, 80 columns by 60 lines, one page, ending with a form feed,
    // character set 0, titled "New Report".
    bool OnNewDocument();

    std::vector<std::uint8_t> Save() const override;
    // Loads an .RPX image; false (with the document unchanged) when the file is refused.
    bool Load(std::span<const std::uint8_t> file, std::string& error) override;
    std::uintmax_t MaxFileSize() const override { return 64u << 20; }

    const Entries& GetEntries() const { return m_entries; }
    // Takes a new entry into the list before the first entry at a greater (line, column).
    ReportItem& AddEntry(std::unique_ptr<ReportItem> entry);
    // Puts an entry of the list, whose place changed, where its place sorts it; false when
    // it is not in the list.
    bool AddEntry(ReportItem& entry);
    // Takes the entry out of the list and hands it back; null when it is not in the list.
    std::unique_ptr<ReportItem> RemoveEntry(const ReportItem& entry);
    // The entry at a 0-based place, or null.
    ReportItem* FindEntryAt(int line, int column) const;
    // The entry the last kHintEntry update was about.
    const ReportItem* HintEntry() const { return m_hintEntry; }
    void DeleteEntries() { m_entries.clear(); }

    // "Report Title:", not the document's (file) title.
    const std::string& ReportTitle() const { return m_title; }
    // Kept to its first 32 characters, as the file holds it.
    void SetReportTitle(const std::string& title);
    int Columns() const { return m_columns; }
    int LinesPerPage() const { return m_linesPerPage; }
    int Pages() const { return m_pages; }
    // Derived: the width equals the columns, the total lines are lines per page times pages.
    int Width() const { return m_width; }
    int TotalLines() const { return m_totalLines; }
    void SetPageSize(int columns, int linesPerPage);
    void SetPages(int pages);
    bool EndWithFormFeed() const { return m_endWithFormFeed != 0; }
    void SetEndWithFormFeed(bool on) { m_endWithFormFeed = on ? 1 : 0; }
    int CharacterSet() const { return m_characterSet; }
    void SetCharacterSet(int index) { m_characterSet = index; }

    const DataItemCatalogue* Catalogue() const { return m_catalogue; }
    // Resolves every entry's data item again.
    void SetCatalogue(const DataItemCatalogue* catalogue);

private:
    void recalcDerived();
    Entries::iterator find(const ReportItem& entry);
    ReportItem& insertSorted(std::unique_ptr<ReportItem> entry);

    const DataItemCatalogue* m_catalogue;
    Entries m_entries;
    std::string m_title = kNewTitle;
    std::int32_t m_columns = kDefaultColumns;
    std::int32_t m_linesPerPage = kDefaultLinesPerPage;
    std::int32_t m_width = kDefaultColumns;
    std::int32_t m_totalLines = kDefaultLinesPerPage;
    std::int32_t m_pages = 1;
    std::int32_t m_endWithFormFeed = 1;
    std::int32_t m_characterSet = 0;
    const ReportItem* m_hintEntry = nullptr;
};

} // namespace velquist
