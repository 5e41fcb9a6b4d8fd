// velquist-cli new: a configuration built from the wizard's answers is accepted by the
// controller code by code; answers the wizard refuses give its message and exit 2.
#include "CliRunner.h"
#include "SharedDefinitions.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velquist::test {

namespace {

// A line of the hand-out: the channel, then its function and where, in aligned columns.
bool HasLine(const std::string& text, const std::string& channel, const std::string& function, const std::string& where)
{
    // Only the first line that starts with the channel name followed by a space is checked, and it
    // decides the result. The space keeps "Pulse Input 3" from matching "Pulse Input 30".
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(channel + " ", 0) != 0)
            continue;
        // f is the start of the function column, the first non-space after the channel name. w is
        // the start of the next column, the first non-space after the expected function text.
        const auto f = line.find_first_not_of(' ', channel.size());
        const auto w = line.find_first_not_of(' ', f + function.size());
        // The function must appear exactly at f, and everything from w to the end of the line must
        // equal `where`. Trailing text after the location makes the match fail.
        return line.compare(f, function.size(), function) == 0 && line.substr(w) == where;
    }
    return false;
}

} // namespace

class CliNewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // The shared definitions folder is found once per test. An empty path stops the test here
        // and reports the error text.
        defs = SharedDefinitions::Folder(error);
        ASSERT_FALSE(defs.empty()) << error;
    }

    CliResult Cli(std::vector<std::string> args)
    {
        // --defs is appended after the caller's arguments. Every run therefore uses the shared
        // definitions instead of the home/defs folder that SpawnCli sets in the environment.
        args.insert(args.end(), {"--defs", defs.string()});
        return RunCli(args, home.path());
    }

    std::filesystem::path defs;
    TempDir home;
};

TEST_F(CliNewTest, SmallSiteIsAcceptedByTheControllerCodeByCode)
{
    const auto answers = std::filesystem::path(VELQUIST_FIXTURES_DIR) / "wizard" / "small-site.json";
    const auto file = home / "SITE.T3X";
    // new writes the configuration file and prints the hand-out on standard output.
    const CliResult made = Cli({"new", "--answers", answers.string(), file.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The hand-out, with the controller's names of the functions.
    EXPECT_TRUE(HasLine(made.out, "Pulse Input 3", "Density Transducer", "Arm 2 Meter 1")) << made.out;
    EXPECT_TRUE(HasLine(made.out, "Digital Output 11", "Metered Injector 1 Valve", "Arm 2")) << made.out;

    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const CliResult dump = Cli({"--port", sim.Link(), "dump-all", file.string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    // A dump the controller rejected code by code would produce a download error log; accepting
    // every code produces none.
    EXPECT_EQ(dump.err.find("Download error log"), std::string::npos) << dump.err;
    EXPECT_NE(dump.err.find("Transfer Complete!"), std::string::npos) << dump.err;
    // The controller holds what the wizard wrote.
    EXPECT_EQ(Cli({"--port", sim.Link(), "send", "PV", "CF", "004"}).out, "PV CF 004 3\n");
    EXPECT_EQ(Cli({"--port", sim.Link(), "send", "PV", "SY", "810"}).out, "PV SY 810 7\n");
}

TEST_F(CliNewTest, RefusedAnswersGiveTheWizardsMessage)
{
    const auto answers = home / "answers.json";
    // For these answers the wizard counts 39 configured outputs against a limit of 38, so it
    // refuses them.
    std::ofstream(answers) << R"({"arms": [{"type": "Straight Product Arm"}], "general_purpose_outputs": 36})";
    const auto file = home / "SITE.T3X";
    const CliResult r = Cli({"new", "--answers", answers.string(), file.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Configured outputs (39) exceed limit (38). Reduce selected outputs.\n");
    // A refusal writes no configuration file.
    EXPECT_FALSE(std::filesystem::exists(file));

    // The stream truncates the file, so these answers replace the first set entirely.
    std::ofstream(answers) << R"({"arms": [{"type": "Straight"}]})";
    const CliResult bad = Cli({"new", "--answers", answers.string(), file.string()});
    EXPECT_EQ(bad.exitCode, 2);
    // A value outside the allowed list is reported with the file name and the path of the field
    // inside it.
    EXPECT_NE(bad.err.find("answers.json: arms[0].type: must be one of"), std::string::npos) << bad.err;
}

} // namespace velquist::test
