/*
 * Validates an entry's place, format and advanced options for the item dialogs; each check returns
 * the message to show, or an empty string when the entry passes. CheckPlace asks the report which
 * entry sits at a cell, and CheckFormat hands the format and checked type to ReportFormat.
 * CheckAdvanced tests the offset flag first and then the print condition, passing conditions 3..8
 * to checkDelivery, which compares the tested register's element count with the first item of the
 * batch, product run or recipe run group in the catalogue.
 */
#include "reports/ReportItemChecks.h"

#include "model/CParam.h"
#include "model/DataItemCatalogue.h"
#include "reports/CReport.h"
#include "reports/ReportFormat.h"
#include "reports/ReportItem.h"

namespace velquist {

namespace {

constexpr int kBatchDataGroup = 17;
constexpr int kProductRunDataGroup = 18;
constexpr int kRecipeRunDataGroup = 23;

// Neither text nor floating point, the only kind of register whose value can serve as an element
// offset.
bool isIntegral(const CParam& item) { return !item.IsText() && !item.IsFloat(); }

// Conditions 3..8 print by a batch, product or recipe: the register tested must have as many
// elements as that group's items, so that its element picks the batch, product or recipe.
std::string checkDelivery(int condition, const CParam* item, const DataItemCatalogue& catalogue)
{
    struct Rule {
        int group;
        const char* message;
    };
    static const Rule rules[] = {
        {kBatchDataGroup, "Function selected requires a register that has a batch offset"},
        {kProductRunDataGroup, "Function selected requires a register that has a product offset"},
        {kRecipeRunDataGroup, "Function selected requires a register that has a recipe offset"},
    };
    if (condition < 3 || condition > 8)
        return {};
    // Conditions come in pairs per group: 3 and 4 give rule 0 (batch), 5 and 6 rule 1 (product), 7
    // and 8 rule 2 (recipe); e.g. (6 - 3) / 2 = 1.
    const Rule& rule = rules[(condition - 3) / 2];
    const CParam* first = catalogue.FirstItemOfGroup(rule.group);
    // A missing register, a group with no items in the catalogue, or a different element count all
    // fail; e.g. a register of 10 elements against a group whose first item has 12.
    if (!item || !first || item->elements != first->elements)
        return rule.message;
    return {};
}

} // namespace

std::string ReportItemChecks::CheckPlace(const CReport& report, const ReportItem* entry, int line, int column)
{
    const ReportItem* there = report.FindEntryAt(line, column);
    // The entry being edited may stay at its own cell; any other entry already there blocks the
    // place.
    return there && there != entry ? kAlreadyAnItem : std::string();
}

std::string ReportItemChecks::CheckFormat(const ReportItem& entry, const CParam* dataItem)
{
    const int code = ReportFormat::ValidateFormat(ReportFormat::CheckedType(entry, dataItem), entry.format);
    return code == ReportFormat::Ok ? std::string() : ReportFormat::FailureMessage(code);
}

bool ReportItemChecks::OffsetAllowed(const CParam* dataItem, const CParam* reference)
{
    // The same rule as the offset branch of CheckAdvanced, as a flag for enabling the checkbox.
    return reference && isIntegral(*reference) && dataItem && dataItem->elements >= 2;
}

std::string ReportItemChecks::CheckAdvanced(const ReportItem& entry, const DataItemCatalogue& catalogue)
{
    // Key 0 is never looked up, and an unknown nonzero key also gives null, so both count as no
    // reference.
    const CParam* reference = entry.referenceKey != 0 ? catalogue.FindDataItem(entry.referenceKey) : nullptr;
    // The offset checks come first, so their message wins when the print condition would also
    // fail.
    if (entry.referenceAsOffset != 0) {
        if (!reference)
            return "Must select a valid reference parameter (or clear Use refererence Register's value... checkbox)";
        if (!isIntegral(*reference))
            return "reference Parameter must be an integral type to use the value as an offset";
        if (!entry.dataItem || entry.dataItem->elements < 2)
            return "Cannot use an offset for this report item";
    }
    const int condition = entry.printCondition;
    if (condition == 0)
        return {};
    const bool testsReference = condition % 2 == 0;
    if (testsReference && !reference)
        return "Function selected requires a valid reference register ";
    // Odd conditions test the entry's own data item, which a user text never has.
    if (!testsReference && entry.IsUserText())
        return "Function selected only valid for database data type items";
    // Conditions 1 and 2 pass here, since checkDelivery returns empty below 3.
    return checkDelivery(condition, testsReference ? reference : entry.dataItem, catalogue);
}

} // namespace velquist
