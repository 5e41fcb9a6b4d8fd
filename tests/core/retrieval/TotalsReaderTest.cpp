/*
 * Tests TotalsReader, which reads product, recipe and additive totalizers from the controller's
 * arms into row lists, and TotalsListing, which lays those lists out as printed pages. TotalsSite
 * answers the reader over the fake line: VT queries come from its totals map by address and
 * command, a recipe's "PV nn 001" query missing from the values gets 0, and the rest falls to the
 * fixture's values. Tests fill the site with OneArm or TwoArms plus extra values, run Read with a
 * RecordingProgress, and check the rows, the commands sent to each address, the rejections, the
 * progress bar and the port's address afterwards.
 */
#include "retrieval/TotalsListing.h"
#include "retrieval/TotalsReader.h"

#include "comm/ComProtocol.h"

#include "TransferFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace velquist;

namespace {

using Row = std::vector<std::string>;

// A controller's totals behind the fake line: program codes from the fixture's values (an
// unlisted recipe is not used), totalizers by address and command; a totalizer the arm does
// not have is rejected with 30 (not assigned), as a controller does.
struct TotalsSite : test::TransferFixture {
    // Keyed by address and command text, such as {2, "VT R P1"}; the value is appended to the
    // echoed command as the reply.
    std::map<std::pair<int, std::string>, std::string> totals;

    TotalsSite()
    {
        controller->answer = [this](int address, const std::string& text) { return Site(address, text); };
    }

    std::optional<std::string> Site(int address, const std::string& text)
    {
        // A VT query with no entry gets NO30, so a totalizer is rejected by every arm that lacks
        // it; a found one answers like "VT R P1 9000".
        if (text.rfind("VT ", 0) == 0) {
            auto it = totals.find({address, text});
            return it == totals.end() ? std::string("NO30") : text + " " + it->second;
        }
        // Nine characters, "PV ", a digit and "001" from the seventh: "PV 03 001" answers "PV 03
        // 001 0" unless values holds "03 001", so a recipe a test does not list reads as unused.
        if (text.size() == 9 && text.rfind("PV ", 0) == 0 && text.substr(6) == "001" && text[3] >= '0' &&
            text[3] <= '9' && !values.count(text.substr(3)))
            return text + " 0";
        return Answer(address, text);
    }

    // One product at `address`: all five types from `first`, each the next 1000 lower.
    void Product(int address, int p, int first)
    {
        // Product(1, 2, 8000) stores 8000, 7000, 6000, 5000 and 4000 at address 1 under one VT key
        // per entry of kVolumeTypes, from VT R P2 to VT M P2.
        int value = first;
        for (const VolumeType& t : kVolumeTypes) {
            totals[{address, "VT " + std::string(1, t.letter) + " P" + std::to_string(p)}] = std::to_string(value);
            value -= 1000;
        }
    }

    // Arm 1 with one product, no additives and no recipes unless a test adds them.
    void OneArm()
    {
        values.insert({{"CF 001", "1"}, {"CF 002", "0"}, {"CF 003", "1"}, {"CF 020", "0"}, {"1 P1 101", "ULSD"}});
    }

    // Arm 1 a two-product blender, arm 2 a straight arm.
    void TwoArms()
    {
        // Arm 1's totals count down from 9000 for REG and 8000 for PRE, arm 2's from 7000 for
        // ULSD, so each expected row follows by subtraction.
        values.insert({{"CF 001", "2"},
                       {"CF 002", "2"},
                       {"CF 003", "2"},
                       {"CF 004", "0"},
                       {"CF 005", "1"},
                       {"CF 020", "0"},
                       {"1 P1 101", "REG"},
                       {"1 P2 101", "PRE"},
                       {"2 P1 101", "ULSD"}});
        Product(1, 1, 9000);
        Product(1, 2, 8000);
        Product(2, 1, 7000);
    }

    std::vector<std::string> TextsTo(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // Each command is logged with its address; an empty prefix matches every one.
        for (const auto& [address, text] : controller->commands)
            if (text.rfind(prefix, 0) == 0)
                out.push_back(std::to_string(address) + " " + text);
        return out;
    }
};

} // namespace

TEST(TotalsReader, TwoArmsListArmOneFirstWithSeparatorAndTotalOnlyForSeveralProducts)
{
    TotalsSite f;
    f.TwoArms();
    TotalsReader reader(*f.doc, f.ports);
    ASSERT_TRUE(TotalsReader::DeviceAnswers(*f.doc, f.ports));
    test::RecordingProgress progress;
    EXPECT_EQ(reader.Read(progress), TransferOutcome::Complete);
    EXPECT_EQ(reader.Status(), "Values read successfully");
    EXPECT_EQ(progress.caption, "Reading Totals");

    const auto& rows = reader.Lists().products.rows;
    // Arm 1's total row sums its two products per column, 9000 + 8000 = 17000 down to 5000 + 4000
    // = 9000, without the leading space of product rows; a row of three spaces separates the arms.
    const std::vector<Row> expected = {
        {"Arm 1 - ", "", "", "", "", ""},
        {" REG", " 9000", " 8000", " 7000", " 6000", " 5000"},
        {" PRE", " 8000", " 7000", " 6000", " 5000", " 4000"},
        Row(6, "--------"),
        {"Arm 1 Total:", "17000", "15000", "13000", "11000", "9000"},
        {"   ", "", "", "", "", ""},
        {"Arm 2 - ", "", "", "", "", ""},
        {" ULSD", " 7000", " 6000", " 5000", " 4000", " 3000"},
    };
    EXPECT_EQ(rows, expected) << "arm 2 has one product: no separator and no total";
    EXPECT_EQ(reader.Lists().products.columns, (Row{"Product", "IV", "GV", "GST", "GSV", "Mass"}));

    // Arms are read from the last: arm 2's totalizers go out before arm 1's, each to its address.
    const auto vt = f.TextsTo("VT ");
    // Three products times five types; arm 2's five queries come first, so index 5 is arm 1's
    // first.
    ASSERT_EQ(vt.size(), 15u);
    EXPECT_EQ(vt.front(), "2 VT R P1");
    EXPECT_EQ(vt[5], "1 VT R P1");
    EXPECT_EQ(vt.back(), "1 VT M P2");
    EXPECT_TRUE(reader.Rejections().empty());
    // 3 * 5 + 24 + 50 * 5 = 289 steps, and pos reaching it shows no step was lost.
    EXPECT_EQ(progress.upper, 3 * 5 + 24 + 50 * 5);
    EXPECT_EQ(progress.pos, progress.upper) << "every query and every skip moves the bar";
    // Reading arm 2 moved the port to address 2; the reader sets it back to 1 before returning.
    EXPECT_EQ(f.ports.GetPort(1)->m_opts.address, 1) << "the port talks to arm 1 again";
}

TEST(TotalsReader, AZeroTotalIsAskedOnceAndStandsForAllTypes)
{
    TotalsSite f;
    f.OneArm();
    // Only R is set: its zero reply makes the reader skip the other four types and repeat the same
    // text in their columns.
    f.totals[{1, "VT R P1"}] = "0000000.0";
    TotalsReader reader(*f.doc, f.ports);
    test::RecordingProgress progress;
    EXPECT_EQ(reader.Read(progress), TransferOutcome::Complete);
    EXPECT_EQ(reader.Lists().products.rows,
              (std::vector<Row>{{"Arm 1 - ", "", "", "", "", ""},
                                {" ULSD", " 0000000.0", " 0000000.0", " 0000000.0", " 0000000.0", " 0000000.0"}}))
        << "a single-product arm has no separator and no total";
    EXPECT_EQ(f.TextsTo("VT "), (std::vector<std::string>{"1 VT R P1"}));
    EXPECT_EQ(progress.pos, progress.upper);
}

TEST(TotalsReader, RecipesAreReadFromTheirArmAndUnusedOnesSkipped)
{
    TotalsSite f;
    f.TwoArms();
    // "nn 001" names the arm a recipe is read from, 0 for unused, and "nn 002" its name: recipe 1
    // from arm 1, recipe 2 from arm 2, recipe 3 skipped.
    f.values.insert({{"01 001", "1"}, {"01 002", "Regular"}, {"02 001", "2"}, {"02 002", "Diesel"}, {"03 001", "0"}});
    for (const VolumeType& t : kVolumeTypes)
        f.totals[{1, "VT " + std::string(1, t.letter) + " 01"}] = "500";
    f.totals[{2, "VT R 02"}] = "0"; // never loaded: asked once
    TotalsReader reader(*f.doc, f.ports);
    test::RecordingProgress progress;
    EXPECT_EQ(reader.Read(progress), TransferOutcome::Complete);
    EXPECT_EQ(reader.Lists().recipes.rows, (std::vector<Row>{{" Regular", " 500", " 500", " 500", " 500", " 500"},
                                                             {" Diesel", " 0", " 0", " 0", " 0", " 0"}}));
    EXPECT_EQ(f.TextsTo("PV 03"), (std::vector<std::string>{"1 PV 03 001"})) << "no name of an unused recipe";
    EXPECT_EQ(f.TextsTo("VT R 0"), (std::vector<std::string>{"1 VT R 01", "2 VT R 02"}));
    EXPECT_EQ(f.controller->commands.size(), f.TextsTo("").size());
    EXPECT_EQ(progress.pos, progress.upper) << "an unused recipe moves the bar by 5";
}

TEST(TotalsReader, AdditivesAreAskedOfTheArmsInTurn)
{
    TotalsSite f;
    f.TwoArms();
    f.values["CF 020"] = "3";
    // Additive 1 answers at arm 1; additive 2 is rejected by arm 1 and found at arm 2; additive 3
    // is rejected by both, and its row shows the padded NO30.
    f.totals[{1, "VT A01"}] = "0001200";
    f.totals[{2, "VT A02"}] = "0003400"; // on arm 2: arm 1 rejects it first
    // Additive 3 is on no arm: every arm rejects it.
    TotalsReader reader(*f.doc, f.ports);
    test::RecordingProgress progress;
    EXPECT_EQ(reader.Read(progress), TransferOutcome::Complete);
    EXPECT_EQ(reader.Lists().additives.rows,
              (std::vector<Row>{{"Additive 1", "0001200"}, {"Additive 2", "0003400"}, {"Additive 3", "  NO30"}}));
    EXPECT_EQ(f.TextsTo("VT A"), (std::vector<std::string>{"1 VT A01", "1 VT A02", "2 VT A02", "1 VT A03", "2 VT A03"}))
        << "arms 3 to 6 are not the controller's: not asked";
    // Arm 1's rejections of A02 and A03 are dropped once a later arm answers or rejects; only arm
    // 2's NO30 for A03 remains.
    EXPECT_EQ(reader.Rejections(),
              (std::vector<std::string>{"VT A03 at address 2: NO30 Product/Recipe/Additive Not Assigned"}))
        << "only the rejection that stands in the list counts";
    EXPECT_EQ(progress.pos, progress.upper) << "the additives the controller lacks are passed over";
}

TEST(TotalsReader, AnArmWithoutAddressIsSkippedAndEndsTheAdditiveSearch)
{
    TotalsSite f;
    f.TwoArms();
    f.values["CF 020"] = "1";
    // Index 1 is arm 2: with address 0 the products list keeps arm 1's five rows, and the additive
    // search stops after arm 1's rejection instead of going on.
    f.doc->SetArmAddress(1, 0);
    TotalsReader reader(*f.doc, f.ports);
    test::RecordingProgress progress;
    EXPECT_EQ(reader.Read(progress), TransferOutcome::Complete);
    EXPECT_EQ(reader.Lists().products.rows.size(), 5u) << "arm 1 only";
    EXPECT_EQ(f.TextsTo("VT A"), (std::vector<std::string>{"1 VT A01"}));
    EXPECT_EQ(reader.Lists().additives.rows, (std::vector<Row>{{"Additive 1", "  NO30"}}));
    EXPECT_EQ(progress.pos, progress.upper);
}

TEST(TotalsReader, CancelAndCommunicationFailureKeepTheRowsReadSoFar)
{
    struct Case {
        const char* what;
        int cancelAfterPumps;
        std::string silentAt; // a command nobody answers
        TransferOutcome outcome;
        const char* status;
        std::size_t messages;
    };
    // Both cases stop at the same point: arm 2's five totalizers and two of arm 1's first product
    // were answered before the eighth.
    const Case cases[] = {
        {"cancel before the 8th totalizer", 8, "", TransferOutcome::Cancelled, "Read Aborted by User", 0},
        {"no answer to the 8th totalizer", -1, "VT N P1", TransferOutcome::Failed,
         "Read Aborted due to communications error", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TotalsSite f;
        f.TwoArms();
        if (!c.silentAt.empty())
            f.controller->answer = [&f, &c](int address, const std::string& text) -> std::optional<std::string> {
                if (address == 1 && text == c.silentAt)
                    return std::nullopt;
                return f.Site(address, text);
            };
        TotalsReader reader(*f.doc, f.ports);
        test::RecordingProgress progress;
        progress.cancelAfterPumps = c.cancelAfterPumps;
        EXPECT_EQ(reader.Read(progress), c.outcome);
        EXPECT_EQ(reader.Status(), c.status);
        EXPECT_EQ(f.ui.messages.size(), c.messages) << "a cancel ends without a message";
        // Arm 2 was read whole; arm 1's first product has its name and its first two types.
        const std::vector<Row> kept = {{" REG", " 9000", " 8000", "", "", ""},
                                       {"   ", "", "", "", "", ""},
                                       {"Arm 2 - ", "", "", "", "", ""},
                                       {" ULSD", " 7000", " 6000", " 5000", " 4000", " 3000"}};
        EXPECT_EQ(reader.Lists().products.rows, kept);
        // The additive count was never asked, so nothing after the products ran.
        EXPECT_TRUE(f.TextsTo("PV CF 020").empty()) << "the read stopped";
        EXPECT_EQ(f.ports.GetPort(1)->m_opts.address, 1) << "the port talks to arm 1 again";
    }
}

TEST(TotalsReader, AFailedCountOrNameEndsTheRead)
{
    // Each of these PV queries is silenced in turn; any one left unanswered fails the whole read
    // with one error box, before recipe 2 is asked.
    for (const std::string silent : {"PV CF 001", "PV P2 101", "PV CF 020", "PV 01 001"}) {
        SCOPED_TRACE(silent);
        TotalsSite f;
        f.TwoArms();
        f.controller->answer = [&f, silent](int address, const std::string& text) -> std::optional<std::string> {
            return text == silent ? std::nullopt : f.Site(address, text);
        };
        TotalsReader reader(*f.doc, f.ports);
        test::RecordingProgress progress;
        EXPECT_EQ(reader.Read(progress), TransferOutcome::Failed);
        EXPECT_EQ(reader.Status(), "Read Aborted due to communications error");
        EXPECT_EQ(f.ui.messages.size(), 1u) << "the port's error box";
        EXPECT_TRUE(f.TextsTo("PV 02").empty());
    }
}

TEST(TotalsReader, TheDeviceCheckSaysWhenNothingAnswers)
{
    TotalsSite f;
    f.controller->answer = [](int, const std::string&) { return std::nullopt; };
    EXPECT_FALSE(TotalsReader::DeviceAnswers(*f.doc, f.ports));
    EXPECT_EQ(f.ui.messages, (std::vector<std::string>{"Tarnvale III not responding"}));
}

TEST(TotalsReader, ARejectionLinesUpWithTheValue)
{
    TotalsSite f;
    ASSERT_TRUE(TotalsReader::DeviceAnswers(*f.doc, f.ports));
    TotalsReader reader(*f.doc, f.ports);
    // A rejected VT query comes back as NO30 padded on the left, not as nothing, and is recorded
    // in Rejections.
    EXPECT_EQ(reader.QueryTotals("VT R P4", 1), std::optional<std::string>("         NO30"));
    EXPECT_EQ(reader.Rejections().size(), 1u);
    EXPECT_EQ(reader.QueryTotals("PV SY 111", 1), std::optional<std::string>("PV SY 111 0"));
}

TEST(TotalsListing, ThreePagesWithTitlesHeadingsAndTwelveCharacterColumns)
{
    TotalsLists lists = TotalsLists::Empty();
    // The second name is cut to its first twelve characters, leading space included.
    lists.products.rows = {{"Arm 1 - ", "", "", "", "", ""}, {" A product name too long", " 12", "", "", "", ""}};
    lists.additives.rows = {{"Additive 1", "  NO30"}};
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, as in the standard tm.
    when.tm_year = 126, when.tm_mon = 11, when.tm_mday = 3, when.tm_hour = 9, when.tm_min = 5;
    const auto pages = TotalsListing::Pages(lists, "SITE.T3X", when);
    ASSERT_EQ(pages.size(), 3u);
    const std::string text = TotalsListing::ToText(pages);
    // Each page is a title, two blank lines, the section heading, a blank line, the column header,
    // a dash rule and the rows, closed by a blank line; later pages begin with a form feed and
    // carry "Pg n". Every cell is right-aligned in twelve characters, and the Recipe page is
    // printed even with no rows.
    const std::string expected = "SITE.T3X Totalizer Report - Printed December 03, 2026 09:05 \n"
                                 "\n\n"
                                 " Totals by Product / Arm\n"
                                 "\n"
                                 "     Product          IV          GV         GST         GSV        Mass\n"
                                 "   ---------   ---------   ---------   ---------   ---------   ---------\n"
                                 "    Arm 1 -                                                             \n"
                                 " A product n          12                                                \n"
                                 "\n"
                                 "\fSITE.T3X Totalizer Report Pg 2 - Printed December 03, 2026 09:05 \n"
                                 "\n\n"
                                 "Additive Totals\n"
                                 "\n"
                                 "    Additive      Volume\n"
                                 "   ---------   ---------\n"
                                 "  Additive 1        NO30\n"
                                 "\n"
                                 "\fSITE.T3X Totalizer Report Pg 3 - Printed December 03, 2026 09:05 \n"
                                 "\n\n"
                                 "Totals by Recipe\n"
                                 "\n"
                                 "      Recipe          IV          GV         GST         GSV        Mass\n"
                                 "   ---------   ---------   ---------   ---------   ---------   ---------\n"
                                 "\n";
    EXPECT_EQ(text, expected);
    // Six twelve-character columns: 6 * 12 = 72.
    EXPECT_EQ(TotalsListing::ColumnsNeeded(pages), 72);
}
