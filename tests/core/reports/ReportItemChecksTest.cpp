// The checks of the item dialogs: the place, the format, and the advanced options with their
// messages.
#include "reports/ReportItemChecks.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace velquist;
using namespace velquist::test;

// The place check tells entries apart by address, not by coordinates. An entry keeps its own
// place, while another entry, or a new one not yet in the report, is refused on a place that is
// already used.
TEST(ReportItemChecks, AnotherEntrysPlaceIsRefusedItsOwnIsKept)
{
    CReport report;
    report.OnNewDocument();
    ReportItem& first = report.AddEntry(TextEntry(2, 4, "first"));
    ReportItem& second = report.AddEntry(TextEntry(5, 0, "second"));
    EXPECT_EQ(ReportItemChecks::CheckPlace(report, &second, 2, 4),
              "Already an item at that line/column -  choose another line or column");
    EXPECT_EQ(ReportItemChecks::CheckPlace(report, &first, 2, 4), "");
    EXPECT_EQ(ReportItemChecks::CheckPlace(report, &second, 2, 5), "");
    // A new entry, not yet in the report.
    const ReportItem fresh(2, 4, "New Item");
    EXPECT_NE(ReportItemChecks::CheckPlace(report, &fresh, 2, 4), "");
}

// The format is checked against the type from CheckedType. The transaction number is a 32-bit
// item, so "%6d" lacks the l. Once the entry is a description the checked type is text, and "%6ld"
// no longer matches.
TEST(ReportItemChecks, FormatIsCheckedAgainstTheTypeTheEntryPrints)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    auto value = ValueEntry(0, 0, ReportKeys::TransactionNumber(), "%6d", catalogue);
    EXPECT_EQ(ReportItemChecks::CheckFormat(*value, value->dataItem),
              "Invalid Format String - Missing required modifier.(ld for Long Integer?).");
    value->format = "%6ld";
    EXPECT_EQ(ReportItemChecks::CheckFormat(*value, value->dataItem), "");
    value->itemType = ReportItem::DataDescription;
    EXPECT_EQ(ReportItemChecks::CheckFormat(*value, value->dataItem),
              "Invalid Format String - Type specifier does not match item data type");
}

// Covers offset rules and print conditions 1 to 8. Each condition needs either the entry's own
// item or the reference to have a batch, product or recipe offset. The messages are compared
// exactly, so any change to their wording or spacing breaks these rows.
TEST(ReportItemChecks, AdvancedOptions)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    const std::uint32_t none = 0;
    const std::uint32_t floatRef = ReportKeys::MeterFlowRate(1);
    const std::uint32_t intRef = ReportKeys::BatchNumber(1);
    struct Case {
        const char* what;
        int type;
        std::uint32_t key;
        std::uint32_t reference;
        bool offset;
        int condition;
        const char* message;
    } cases[] = {
        {"plain entry", ReportItem::DataValue, ReportKeys::BatchGross(1), none, false, 0, ""},
        {"offset without reference", ReportItem::DataValue, ReportKeys::BatchGross(1), none, true, 0,
         "Must select a valid reference parameter (or clear Use refererence Register's value... checkbox)"},
        {"offset by a float", ReportItem::DataValue, ReportKeys::BatchGross(1), floatRef, true, 0,
         "reference Parameter must be an integral type to use the value as an offset"},
        {"offset on an item without elements", ReportItem::DataValue, ReportKeys::TransactionNumber(), intRef, true, 0,
         "Cannot use an offset for this report item"},
        {"offset allowed", ReportItem::DataValue, ReportKeys::BatchGross(1), intRef, true, 0, ""},
        {"reference condition without reference", ReportItem::DataValue, ReportKeys::BatchGross(1), none, false, 2,
         "Function selected requires a valid reference register "},
        {"own-value condition on a user text", ReportItem::UserText, 0, none, false, 1,
         "Function selected only valid for database data type items"},
        {"batch delivered, batch item", ReportItem::DataValue, ReportKeys::BatchGross(1), none, false, 3, ""},
        {"batch delivered, meter item", ReportItem::DataValue, ReportKeys::MeterFlowRate(1), none, false, 3,
         "Function selected requires a register that has a batch offset"},
        {"reference's batch delivered", ReportItem::DataValue, ReportKeys::MeterFlowRate(1), intRef, false, 4, ""},
        {"product delivered, batch item", ReportItem::DataValue, ReportKeys::BatchGross(1), none, false, 5,
         "Function selected requires a register that has a product offset"},
        {"reference's product delivered", ReportItem::DataValue, ReportKeys::BatchGross(1), floatRef, false, 6, ""},
        {"recipe delivered", ReportItem::DataValue, ReportKeys::RecipeGross(4), none, false, 7, ""},
        {"reference's recipe delivered, batch reference", ReportItem::DataValue, ReportKeys::RecipeGross(4), intRef,
         false, 8, "Function selected requires a register that has a recipe offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportItem entry;
        entry.itemType = c.type;
        entry.dataItemKey = c.key;
        entry.referenceKey = c.reference;
        entry.referenceAsOffset = c.offset;
        entry.printCondition = c.condition;
        // Resolve looks up the data item, and the checks below read it. A key of 0 leaves the user
        // text without an item.
        entry.Resolve(&catalogue);
        EXPECT_EQ(ReportItemChecks::CheckAdvanced(entry, catalogue), c.message);
    }
}

// An offset needs a non-null integral reference and an item that has elements. A float reference,
// no reference or the transaction number each fail.
TEST(ReportItemChecks, OffsetNeedsAnIntegralReferenceAndAnItemWithElements)
{
    const DataItemCatalogue catalogue = ReportCatalogue();
    const CParam* batch = catalogue.FindDataItem(ReportKeys::BatchGross(1));
    const CParam* number = catalogue.FindDataItem(ReportKeys::BatchNumber(1));
    const CParam* flow = catalogue.FindDataItem(ReportKeys::MeterFlowRate(1));
    const CParam* transaction = catalogue.FindDataItem(ReportKeys::TransactionNumber());
    EXPECT_TRUE(ReportItemChecks::OffsetAllowed(batch, number));
    EXPECT_FALSE(ReportItemChecks::OffsetAllowed(batch, flow));
    EXPECT_FALSE(ReportItemChecks::OffsetAllowed(batch, nullptr));
    EXPECT_FALSE(ReportItemChecks::OffsetAllowed(transaction, number));
}
