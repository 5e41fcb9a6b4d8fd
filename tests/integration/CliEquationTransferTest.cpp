// velquist-cli eq dump and eq read against the simulated controller: a set dumped reads back
// with the same lines (named constants as plain constants), and a read that fails its CRC
// or a damaged line writes no file.
#include "CliRunner.h"
#include "SharedDefinitions.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velquist::test {

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every operand kind: registers (USERBOOL, USERFLOAT, TIMER), a named constant, integer and
// floating constants, a data item (analog input 2), temporary booleans and floats; and the
// destinations: temporaries, digital output 78, a user register, an analog output, the user
// alarm and a timer.
const char* const kSet = "TEMPBOOL1 = USERBOOL3 AND TRUE\n"
                         "TEMPFLOAT1 = @68550658 * 2.5 + 7\n"
                         "DIGOUT78 = TEMPBOOL1 OR TIMER2\n"
                         "USERFLOAT4 = TEMPFLOAT1 / 3\n"
                         "ANA_OUT2 = TEMPFLOAT1 * 0.5\n"
                         "Set User Alarm TEMPFLOAT1 > USERFLOAT4\n"
                         "TIMER3 = 10\n";

} // namespace

class CliEquationTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        defs = SharedDefinitions::Folder(error);
        ASSERT_FALSE(defs.empty()) << error;
        std::ofstream(home / "set.txt") << kSet;
        const CliResult imported = Cli({"eq", "import", Path("set.txt"), Path("set.EQX")});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
    }

    CliResult Cli(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--defs", defs.string()});
        return RunCli(args, home.path());
    }
    std::string Path(const std::string& name) const { return (home / name).string(); }

    std::filesystem::path defs;
    TempDir home;
};

TEST_F(CliEquationTransferTest, DumpedSetReadsBackWithTheSameLines)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const CliResult dump = Cli({"--port", sim.Link(), "eq", "dump", Path("set.EQX")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_TRUE(Contains(dump.err, "Transfer Complete!\n")) << dump.err;

    const CliResult read = Cli({"--port", sim.Link(), "eq", "read", Path("back.EQX")});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const std::string shown = Cli({"eq", "show", Path("set.EQX")}).out;
    const std::string back = Cli({"eq", "show", Path("back.EQX")}).out;
    ASSERT_FALSE(shown.empty());
    std::string expected = shown;
    expected.replace(expected.find("AND TRUE"), 8, "AND 1"); // named constants come back plain
    EXPECT_EQ(back, expected);
}

TEST_F(CliEquationTransferTest, FailedReadWritesNoFile)
{
    struct Case {
        std::vector<std::string> simArgs;
        std::string message;
    } cases[] = {
        {{"--bad-image-crc"}, "CRC of returned equation set does not match expected value.\n"},
        {{"--bad-check", "1"}, "Protocol error in response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simArgs.front());
        SimProcess sim(c.simArgs);
        ASSERT_TRUE(sim.Running());
        if (c.simArgs.front() == "--bad-image-crc") {
            ASSERT_EQ(Cli({"--port", sim.Link(), "eq", "dump", Path("set.EQX")}).exitCode, 0);
        }
        const CliResult read = Cli({"--port", sim.Link(), "eq", "read", Path("back.EQX")});
        EXPECT_EQ(read.exitCode, 2);
        EXPECT_TRUE(Contains(read.err, c.message)) << read.err;
        EXPECT_FALSE(std::filesystem::exists(home / "back.EQX"));
    }
}

TEST_F(CliEquationTransferTest, DumpToATerminalLineIsRefusedBeforeAnyPacket)
{
    SimProcess sim({"--verbose"});
    const CliResult dump = Cli({"--port", sim.Link(), "--protocol", "terminal", "eq", "dump", Path("set.EQX")});
    EXPECT_EQ(dump.exitCode, 2);
    EXPECT_TRUE(Contains(dump.err, "Minicomputer Mode Required for this function\n")) << dump.err;
    sim.Stop();
    for (const auto& t : sim.FrameTextsReceived())
        EXPECT_FALSE(Contains(t, "SV ")) << t;
}

} // namespace velquist::test
