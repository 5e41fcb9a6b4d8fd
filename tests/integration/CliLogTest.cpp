// velquist-cli log against the simulated controller: each log newest first into its file, the
// transaction log with batches and bay totals or as CSV, a range outside the log named, and a
// damaged line that loses entries ends with their count and a failed exit status.
#include "CliRunner.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velquist::test {

namespace {

// True when `part` occurs anywhere in `text`; an empty `part` always counts as found.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads the file one getline at a time, so a final newline adds no empty element. A file that
// cannot be opened gives an empty vector rather than an error, which the size checks then catch.
std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Returns the text before the first comma. For a line with no comma, find gives npos and substr
// returns the whole line.
std::string FirstCell(const std::string& line) { return line.substr(0, line.find(',')); }

} // namespace

// Each test gets a fresh TempDir as the settings home, so no settings or output files carry over
// from one test to the next.
class CliLogTest : public ::testing::Test {
protected:
    CliResult Cli(std::vector<std::string> args) { return RunCli(args, home.path()); }
    // Output files go under the test's own home and are passed to the program as plain strings.
    std::string Path(const std::string& name) const { return (home / name).string(); }
    TempDir home;
};

TEST_F(CliLogTest, EachLogNewestFirst)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const CliResult events = Cli({"--port", sim.Link(), "log", "events", Path("events.txt")});
    ASSERT_EQ(events.exitCode, 0) << events.err;
    EXPECT_TRUE(Contains(events.err, "Transfer Complete!")) << events.err;
    const auto lines = Lines(home / "events.txt");
    // The simulated event log holds entries 100 to 339, as the range test's message states, so 339
    // - 100 + 1 = 240 lines.
    ASSERT_EQ(lines.size(), 240u);
    // Newest first means the highest entry number opens the file and the lowest closes it.
    EXPECT_EQ(FirstCell(lines.front()), "339");
    EXPECT_EQ(FirstCell(lines.back()), "100");

    // Both ends of the range are included: 600 to 602 gives three lines, again newest first.
    const CliResult audit =
        Cli({"--port", sim.Link(), "log", "audit", "--from", "600", "--to", "602", Path("audit.txt")});
    ASSERT_EQ(audit.exitCode, 0) << audit.err;
    std::vector<std::string> cells;
    for (const std::string& line : Lines(home / "audit.txt"))
        cells.push_back(FirstCell(line));
    EXPECT_EQ(cells, (std::vector<std::string>{"602", "601", "600"}));
}

TEST_F(CliLogTest, TransactionsWithBatchesAndBayTotalsOrAsCsv)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const CliResult text =
        Cli({"--port", sim.Link(), "log", "transactions", "--from", "1035", "--to", "1036", Path("t.txt")});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // 1036 has two batches, 1035 one; arm 1 loads at bay A, so each has bay totals.
    std::vector<std::string> starts;
    // Keeps the first eight characters of each line, or the whole line when it is shorter. The
    // blank line that ends the file therefore shows up as "".
    for (const std::string& line : Lines(home / "t.txt"))
        starts.push_back(line.substr(0, std::min<std::size_t>(line.size(), 8)));
    EXPECT_EQ(starts, (std::vector<std::string>{"Transact", "1036,1,2", " Batch 1", " Batch 2", "Bay Nonr", "1035,1,1",
                                                " Batch 1", "Bay Nonr", ""}));

    // With no range the whole transaction log is written, as one CSV row per entry after a header
    // row.
    const CliResult csv = Cli({"--port", sim.Link(), "log", "transactions", "--csv", Path("t.csv")});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const auto rows = Lines(home / "t.csv");
    // One header row plus 36 data rows.
    ASSERT_EQ(rows.size(), 1u + 36);
    EXPECT_EQ(rows[0].substr(0, 22), "Unit,Sequence,Number,F");
    EXPECT_EQ(rows[1].substr(0, 11), "Arm 1,1036,");
    // A field that contains a comma is written in double quotes, so it stays one cell.
    EXPECT_TRUE(Contains(rows[1], ",\"Order 55012, North Depot\",")) << rows[1];
}

TEST_F(CliLogTest, WhatTheLogDoesNotHoldIsNamed)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const CliResult r = Cli({"--port", sim.Link(), "log", "events", "--from", "330", "--to", "400", Path("e.txt")});
    EXPECT_EQ(r.exitCode, 2);
    // Only the part of the range the log lacks is named, here 340 to 400, together with the range
    // the log does hold.
    EXPECT_TRUE(Contains(r.err, "Entries 340 to 400 are not in the log, which holds 100 to 339.")) << r.err;
    // Entries inside both the range and the log are still written: 330 to 339 is 10 lines, even
    // though the exit status is 2.
    EXPECT_EQ(Lines(home / "e.txt").size(), 10u);

    // A range whose start is after its end is refused as a usage error, with exit 64.
    const CliResult usage = Cli({"--port", sim.Link(), "log", "events", "--from", "5", "--to", "4", Path("x.txt")});
    EXPECT_EQ(usage.exitCode, 64);
}

TEST_F(CliLogTest, ADamagedLineLosesEntriesAndSaysHowMany)
{
    // The simulated line is made to damage some replies, with a fixed seed so that the same
    // entries are lost on every run.
    SimProcess sim({"--bad-check", "0.05", "--seed", "3"});
    ASSERT_TRUE(sim.Running());
    const CliResult r = Cli({"--port", sim.Link(), "log", "events", Path("e.txt")});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_TRUE(Contains(r.err, "event log entries could not be read: the file has no lines for them.")) << r.err;
    EXPECT_FALSE(Contains(r.err, "Transfer Complete!"));
    // Between 150 and 240 lines: some entries are lost, but not the whole log.
    EXPECT_LT(Lines(home / "e.txt").size(), 240u);
    EXPECT_GT(Lines(home / "e.txt").size(), 150u);
}

} // namespace velquist::test
