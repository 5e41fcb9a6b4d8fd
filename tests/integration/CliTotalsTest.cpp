// velquist-cli totals against the simulated controller: the listing on standard output and in
// a file, a rejected additive named with exit status 1, a line that is not there.
#include "CliRunner.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velquist::test {

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(CliTotalsTest, ListsTheSitesTotalsOnStandardOutputAndInAFile)
{
    SimProcess sim({"--addresses", "1,2"});
    ASSERT_TRUE(sim.Running());
    TempDir home;
    const CliResult r = RunCli({"--port", sim.Link(), "totals", "--title", "NORTH.T3X"}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("NORTH.T3X Totalizer Report - Printed ", 0), 0u) << r.out;
    // Arm 1 (the blender, premium never loaded) with its separator and total, then arm 2.
    for (const char* line :
         {"    Arm 1 -  ", "  Regular 87   1843", "  Premium 93   0000000.0   0000000.0", "    --------    --------",
          "Arm 1 Total:     1843", "    Arm 2 -  ", " Diesel ULSD   0962", "  Additive 1   0001843.",
          "  Additive 2   0000000.0", "  Additive 4   0000400.", "Totals by Recipe", " Midgrade 89   0330"})
        EXPECT_TRUE(Contains(r.out, line)) << line << "\n" << r.out;
    EXPECT_LT(r.out.find("Arm 1 -"), r.out.find("Arm 2 -"));
    EXPECT_FALSE(Contains(r.out, "Recipe 5")) << "unused recipes have no row";
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\f'), 2) << "three pages";

    const auto file = home / "totals.txt";
    const CliResult written = RunCli({"--port", sim.Link(), "totals", file.string()}, home.path());
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_TRUE(written.out.empty());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("Tarnvale III Totalizer Report - Printed ", 0), 0u);
    EXPECT_TRUE(Contains(text.str(), "Additive Totals"));
}

TEST(CliTotalsTest, ARejectedTotalIsNamedAndAMissingLineFails)
{
    SimProcess sim({"--addresses", "1,2"});
    ASSERT_TRUE(sim.Running());
    TempDir home;
    // Arm 2 without an address: its injectors are asked of arm 1 alone, which rejects them.
    const CliResult r = RunCli({"--port", sim.Link(), "--arms", "0", "totals"}, home.path());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Contains(r.out, "  Additive 3        NO30")) << r.out;
    EXPECT_TRUE(Contains(r.err, "rejected: VT A03 at address 1: NO30 Product/Recipe/Additive Not Assigned")) << r.err;
    EXPECT_FALSE(Contains(r.out, "Arm 2 -"));

    const auto missing = home / "no-such-line";
    const CliResult failed = RunCli({"--port", missing.string(), "totals", (home / "t.txt").string()}, home.path());
    EXPECT_EQ(failed.exitCode, 2) << failed.err;
    EXPECT_FALSE(std::filesystem::exists(home / "t.txt"));
}

} // namespace velquist::test
