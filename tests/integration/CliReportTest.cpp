// velquist-cli report show, check-format, dump and read against the simulated controller: a
// report dumped to each of the five reports reads back with the same entries, each report
// keeps its own, noise on the line changes nothing, and a failing line or CRC writes no file
// and exits 2.
#include "model/DataItemCatalogue.h"
#include "reports/CReport.h"
#include "reports/ReportSample.h"

#include "CliRunner.h"
#include "SharedDefinitions.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

namespace velquist::test {

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A value of the first item of `group` (its element `element` when it has elements).
std::unique_ptr<ReportItem> FirstOfGroup(const DataItemCatalogue& catalogue, int group, int element, int line,
                                         int column)
{
    // Returns null when the group has no item; callers must check for that.
    const CParam* item = catalogue.FirstItemOfGroup(group);
    if (!item)
        return nullptr;
    auto entry = std::make_unique<ReportItem>();
    entry->itemType = ReportItem::DataValue;
    // The element is used only when the item has elements. Otherwise it is 0, so one call serves
    // both kinds of item.
    entry->dataItemKey = DataItemCatalogue::MakeKey(0, item->type, group, 0, item->elements ? element : 0);
    entry->line = line;
    entry->column = column;
    // Resolve looks the key up in the catalogue and sets dataItem. ApplyDefaults then fills in the
    // entry's formatting from that item.
    entry->Resolve(&catalogue);
    ReportSample::ApplyDefaults(*entry, entry->dataItem);
    return entry;
}

} // namespace

class CliReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        defs = SharedDefinitions::Folder(error);
        ASSERT_FALSE(defs.empty()) << error;
        // Every test needs the catalogue, both to build tickets and to load report files. A
        // catalogue that fails to load stops the test before it starts.
        ASSERT_TRUE(catalogue.LoadFromFile(defs / DataItemCatalogue::kFileName));
    }

    // A ticket: a heading, batch and meter values, the option text of a choice, and a value
    // printed only when a reference register is nonzero.
    std::filesystem::path MakeTicket(const std::string& name, int columns)
    {
        CReport report(&catalogue);
        report.OnNewDocument();
        report.SetPageSize(columns, 30);
        report.AddEntry(std::make_unique<ReportItem>(0, 2, "DELIVERY TICKET"));
        auto batch = FirstOfGroup(catalogue, 17, 2, 3, 0);
        auto meter = FirstOfGroup(catalogue, 12, 1, 4, 0);
        EXPECT_TRUE(batch && meter);
        // On failure an empty path is returned, and the caller's ASSERT on empty() stops the test.
        if (!batch || !meter)
            return {};
        auto referenced = FirstOfGroup(catalogue, 17, 3, 5, 10);
        const CParam* transaction = catalogue.FirstItemOfGroup(16);
        referenced->referenceKey =
            DataItemCatalogue::MakeKey(0, transaction->type, 16, 0, transaction->elements ? 1 : 0);
        // The value is printed only when the reference register is nonzero; show prints this
        // condition as "Print if reference value is nonzero".
        referenced->printCondition = 2;
        report.AddEntry(std::move(batch));
        report.AddEntry(std::move(meter));
        report.AddEntry(std::move(referenced));
        for (const auto& item : catalogue.items())
            if (item->HasOptions() && item->group != 0) {
                auto choice = std::make_unique<ReportItem>();
                choice->itemType = ReportItem::DataValueText;
                choice->dataItemKey =
                    DataItemCatalogue::MakeKey(0, item->type, item->group, item->ordinal, item->elements ? 1 : 0);
                choice->Resolve(&catalogue);
                choice->line = 6;
                ReportSample::ApplyDefaults(*choice, choice->dataItem);
                // Checks that Resolve found the very item the key was built from.
                EXPECT_EQ(choice->dataItem, item.get());
                report.AddEntry(std::move(choice));
                break;
            }
        std::string error;
        // The path is returned even when saving fails; the EXPECT records that failure.
        EXPECT_TRUE(report.SaveFile(home / name, error)) << error;
        return home / name;
    }

    std::unique_ptr<CReport> Load(const std::string& name)
    {
        auto report = std::make_unique<CReport>(&catalogue);
        std::string error;
        EXPECT_TRUE(report->LoadFile(home / name, error)) << error;
        return report;
    }

    CliResult Cli(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--defs", defs.string()});
        return RunCli(args, home.path());
    }
    std::string Path(const std::string& name) const { return (home / name).string(); }

    std::filesystem::path defs;
    DataItemCatalogue catalogue;
    TempDir home;
};

TEST_F(CliReportTest, EachReportReadsBackWhatWasDumpedToIt)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    // Reports 0 to 4 are dumped with widths 40 to 44.
    for (int n = 0; n < 5; ++n) {
        const std::string file = "ticket" + std::to_string(n) + ".RPX";
        ASSERT_FALSE(MakeTicket(file, 40 + n).empty());
        const CliResult dump = Cli({"--port", sim.Link(), "report", "dump", "--report", std::to_string(n), Path(file)});
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        EXPECT_TRUE(Contains(dump.err, "Transfer Complete!\n")) << dump.err;
    }
    // All reads happen after all dumps, so a later dump that overwrote an earlier report would
    // show up as a wrong column count.
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const std::string back = "back" + std::to_string(n) + ".RPX";
        const CliResult read = Cli({"--port", sim.Link(), "report", "read", "--report", std::to_string(n), Path(back)});
        ASSERT_EQ(read.exitCode, 0) << read.err;
        const auto sent = Load("ticket" + std::to_string(n) + ".RPX");
        const auto got = Load(back);
        EXPECT_EQ(got->Columns(), 40 + n) << "each report keeps its own";
        EXPECT_EQ(got->LinesPerPage(), 30);
        EXPECT_TRUE(got->EndWithFormFeed());
        ASSERT_EQ(got->GetEntries().size(), sent->GetEntries().size());
        // Entries are compared in order, field by field.
        for (std::size_t i = 0; i < sent->GetEntries().size(); ++i)
            EXPECT_TRUE(got->GetEntries()[i]->SameFields(*sent->GetEntries()[i])) << i;
        // show output is also compared, so the sample and the entry listing match as well.
        EXPECT_EQ(Cli({"report", "show", Path(back)}).out,
                  Cli({"report", "show", Path("ticket" + std::to_string(n) + ".RPX")}).out);
    }
}

TEST_F(CliReportTest, ShowPrintsTheSampleThenTheEntries)
{
    ASSERT_FALSE(MakeTicket("ticket.RPX", 80).empty());
    const CliResult show = Cli({"report", "show", Path("ticket.RPX")});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    // rfind at position 0 tests whether the output starts with the sample heading.
    EXPECT_EQ(show.out.rfind("New Report: 80 columns x 30 lines, 1 page, ends with a form feed\n\n"
                             "  DELIVERY TICKET\n\n\n",
                             0),
              0u)
        << show.out;
    EXPECT_TRUE(Contains(show.out, "\nLine 1, Col 3  User-defined Text: \"DELIVERY TICKET\"\n")) << show.out;
    EXPECT_TRUE(Contains(show.out, "Print if reference value is nonzero  reference ")) << show.out;
}

TEST_F(CliReportTest, CheckFormatPrintsTheCodeAndItsText)
{
    struct Case {
        const char* type;
        const char* format;
        int exit;
        const char* out;
    } cases[] = {
        {"4", "%8.2f", 0, "0 - OK\n"},
        {"3", "%5d", 2, "4 - Missing required modifier.(ld for Long Integer?).\n"},
        {"0", "%90s", 2, "7 - Entered width/precision value out of range.\n"},
    };
    for (const Case& c : cases) {
        // The type and format are checked locally, without a controller. The exit status is 0 only
        // when the code is 0 - OK.
        const CliResult r = Cli({"report", "check-format", c.type, c.format});
        EXPECT_EQ(r.exitCode, c.exit) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

TEST_F(CliReportTest, FailedTransfersWriteNoFileAndSayWhy)
{
    ASSERT_FALSE(MakeTicket("ticket.RPX", 80).empty());
    struct Case {
        std::vector<std::string> simArgs;
        std::vector<std::string> command;
        std::string message;
    } cases[] = {
        {{"--bad-image-crc"}, {"read", "--report", "2"}, "CRC of returned report does not match expected value.\n"},
        {{"--bad-check", "1"}, {"read", "--report", "0"}, "Protocol error in response"},
        // Replies lost on the way: this seed loses one during the packets of the dump.
        {{"--drop", "0.15", "--seed", "1"}, {"dump", "--report", "1"}, "Timeout waiting for response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simArgs.front());
        SimProcess sim(c.simArgs);
        ASSERT_TRUE(sim.Running());
        std::vector<std::string> args{"--port", sim.Link(), "report"};
        args.insert(args.end(), c.command.begin(), c.command.end());
        // read writes back.RPX, while dump reads ticket.RPX. back.RPX is never made in any case,
        // so the check below applies to each case.
        args.push_back(Path(c.command.front() == "read" ? "back.RPX" : "ticket.RPX"));
        const CliResult r = Cli(args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
        EXPECT_FALSE(Contains(r.err, "Transfer Complete!")) << r.err;
        EXPECT_FALSE(std::filesystem::exists(home / "back.RPX"));
    }
}

TEST_F(CliReportTest, NoiseAndSlowRepliesStillCarryTheWholeReport)
{
    ASSERT_FALSE(MakeTicket("ticket.RPX", 80).empty());
    // Line noise and slow replies with a fixed seed. Report 3 is dumped and then read back, and
    // both files must show the same.
    SimProcess sim({"--noise", "1", "--delay", "5", "--seed", "2"});
    ASSERT_TRUE(sim.Running());
    const CliResult dump = Cli({"--port", sim.Link(), "report", "dump", "--report", "3", Path("ticket.RPX")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const CliResult read = Cli({"--port", sim.Link(), "report", "read", "--report", "3", Path("back.RPX")});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(Cli({"report", "show", Path("back.RPX")}).out, Cli({"report", "show", Path("ticket.RPX")}).out);
}

} // namespace velquist::test
