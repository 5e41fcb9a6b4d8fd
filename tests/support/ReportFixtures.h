#pragma once

#include "DefinitionFixtures.h"
#include "model/DataItemCatalogue.h"
#include "reports/CReport.h"
#include "reports/ReportItem.h"

#include <memory>
#include <string>
#include <vector>

namespace velquist::test {

// Keys of the report catalogue's items (element 0 = the item has none; else counted from 1).
namespace ReportKeys {
inline std::uint32_t SiteName() { return DataItemCatalogue::MakeKey(0, 0, 4, 0, 0); }
inline std::uint32_t BayStatus() { return DataItemCatalogue::MakeKey(0, 2, 4, 0, 0); }
inline std::uint32_t MeterFlowRate(int meter) { return DataItemCatalogue::MakeKey(0, 4, 12, 0, meter); }
inline std::uint32_t TransactionNumber() { return DataItemCatalogue::MakeKey(0, 3, 16, 0, 0); }
inline std::uint32_t BatchNumber(int batch) { return DataItemCatalogue::MakeKey(0, 3, 17, 0, batch); }
inline std::uint32_t BatchGross(int batch) { return DataItemCatalogue::MakeKey(0, 4, 17, 0, batch); }
inline std::uint32_t ProductGross(int product) { return DataItemCatalogue::MakeKey(0, 4, 18, 0, product); }
inline std::uint32_t RecipeGross(int recipe) { return DataItemCatalogue::MakeKey(0, 4, 23, 0, recipe); }
inline std::uint32_t ArmInUse() { return DataItemCatalogue::MakeKey(0, 6, 11, 0, 0); }
} // namespace ReportKeys

inline CParam ReportDataItem(int group, int type, int elements, std::string name, std::string format, int width,
                             int precision, float maximum)
{
    CParam p = Definition(1000 + group, type, std::move(format), width, precision, 0, maximum, std::move(name));
    p.group = std::uint8_t(group);
    p.elements = std::uint8_t(elements);
    return p;
}

// A PARAM.DAT with a text item, an option list, and numbers of the meter, transaction, batch,
// product and recipe groups (the last three with as many elements as the controller has
// batches, products and recipes). One item per (group, type) run.
inline std::vector<std::uint8_t> ReportCatalogueFile()
{
    std::vector<CParam> items;
    items.push_back(ReportDataItem(4, 0, 0, "Site Name", "%s", 0, 0, 12));
    CParam status = ReportDataItem(4, 2, 0, "Bay Status", "%*.*d", 1, 1, 2);
    status.flags = CParam::kHasOptions;
    status.options = {"Idle", "Loading", "Done"};
    items.push_back(status);
    items.push_back(ReportDataItem(11, 6, 0, "Arm In Use", "%*.*d", 1, 1, 1));
    items.push_back(ReportDataItem(12, 4, 6, "Meter Flow Rate", "%*.*f", 8, 2, 9999));
    items.push_back(ReportDataItem(16, 3, 0, "Transaction Number", "%*.*ld", 6, 1, 999999));
    items.push_back(ReportDataItem(17, 3, 10, "Batch Number", "%*.*ld", 6, 1, 999999));
    items.push_back(ReportDataItem(17, 4, 10, "Batch Gross Volume", "%*.*f", 9, 1, 99999));
    items.push_back(ReportDataItem(18, 4, 6, "Product Gross Volume", "%*.*f", 9, 1, 99999));
    items.push_back(ReportDataItem(23, 4, 50, "Recipe Gross Volume", "%*.*f", 9, 1, 99999));
    return DefinitionFile(items);
}

inline DataItemCatalogue ReportCatalogue()
{
    DataItemCatalogue catalogue;
    catalogue.LoadFromBytes(ReportCatalogueFile());
    return catalogue;
}

// A value entry of a data item at a 0-based place.
inline std::unique_ptr<ReportItem> ValueEntry(int line, int column, std::uint32_t key, std::string format,
                                              const DataItemCatalogue& catalogue)
{
    auto e = std::make_unique<ReportItem>();
    e->line = line;
    e->column = column;
    e->itemType = ReportItem::DataValue;
    e->dataItemKey = key;
    e->format = std::move(format);
    e->Resolve(&catalogue);
    return e;
}

inline std::unique_ptr<ReportItem> TextEntry(int line, int column, std::string text)
{
    return std::make_unique<ReportItem>(line, column, std::move(text));
}

} // namespace velquist::test
