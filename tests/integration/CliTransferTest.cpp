// velquist-cli's transfers against simulated controllers: identification, read and dump of
// everything or of a selection, the listing, refusals, retries and definitions fetched on
// the way.
#include "CliRunner.h"
#include "SharedDefinitions.h"
#include "SimProcess.h"

#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velquist::test {

namespace {

// Counts non-overlapping occurrences by restarting the search just past each match. For example,
// "aa" in "aaaa" counts 2.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

class CliTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        defs = SharedDefinitions::Folder(error);
        ASSERT_FALSE(defs.empty()) << error;
    }

    // Runs the program with the shared definitions.
    CliResult Cli(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--defs", defs.string()});
        return RunCli(args, home.path());
    }

    std::filesystem::path defs;
    TempDir home;
};

TEST_F(CliTransferTest, FileReadBackFromASecondControllerAfterADumpIsTheSame)
{
    SimProcess first, second;
    ASSERT_TRUE(first.Running() && second.Running());
    // Values and a level that differ from a fresh controller's, one of them for arm 2 only.
    for (std::vector<std::string> command : {std::vector<std::string>{"PC", "SY", "103", "ROUNDTRIP"},
                                             {"XC", "SY", "103", "4"},
                                             {"--address", "2", "PC", "M2", "101", "ARM2 M2"}}) {
        command.insert(command.begin(), {"--port", first.Link(), "send"});
        ASSERT_EQ(Cli(command).exitCode, 0);
    }
    // The same file name is used in two folders, so both reads produce a SITE.T3X.
    std::filesystem::create_directories(home / "a");
    std::filesystem::create_directories(home / "b");
    const auto a = home / "a" / "SITE.T3X", b = home / "b" / "SITE.T3X";

    const CliResult read = Cli({"--port", first.Link(), "read-all", a.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(Contains(read.err, "Transfer Complete!\n"));
    // Before the dump, the second controller does not hold the value set on the first.
    EXPECT_NE(Cli({"--port", second.Link(), "send", "PV", "SY", "103"}).out, "PV SY 103 ROUNDTRIP\n");

    const CliResult dump = Cli({"--port", second.Link(), "dump-all", a.string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(Cli({"--port", second.Link(), "send", "PV", "SY", "103"}).out, "PV SY 103 ROUNDTRIP\n");
    EXPECT_EQ(Cli({"--port", second.Link(), "send", "XV", "SY", "103"}).out, "XV SY 103 4\n");
    // The arm 2 value is read back at address 2.
    EXPECT_EQ(Cli({"--port", second.Link(), "--address", "2", "send", "PV", "M2", "101"}).out, "PV M2 101 ARM2 M2\n");

    ASSERT_EQ(Cli({"--port", second.Link(), "read-all", b.string()}).exitCode, 0);
    const auto bytesA = FileIo::ReadAll(a), bytesB = FileIo::ReadAll(b);
    ASSERT_TRUE(bytesA && bytesB);
    EXPECT_GT(bytesA->size(), 176u);
    // Read from the first controller, dumped to the second and read again, the file must come out
    // byte for byte the same.
    EXPECT_TRUE(*bytesA == *bytesB) << "the file read back differs from the one dumped";

    const CliResult show = Cli({"show", a.string(), "System"});
    EXPECT_EQ(show.exitCode, 0);
    // show begins with the file name and then lists the section, including the value set above.
    EXPECT_EQ(show.out.rfind("SITE.T3X - \n", 0), 0u) << show.out.substr(0, 80);
    EXPECT_TRUE(Contains(show.out, " ROUNDTRIP ")) << show.out;
}

TEST_F(CliTransferTest, IdentifyPrintsStateModelAndRevisionAndWhatIdentificationSaid)
{
    struct Case {
        std::vector<std::string> simArgs;
        int exitCode;
        std::vector<std::string> out;
        std::string err;
    };
    // An older revision or a display terminal still exits 0 but explains itself on standard error.
    // An echo on the line exits 2 with the state Offline.
    const Case cases[] = {
        {{}, 0, {"State: *ONLINE*\n", "Model: Type 6B6: 6-Arm 6-Meter Blender\n", "Revision: 10.26\n"}, ""},
        {{"--revision", "10.20"},
         0,
         {"State: *ONLINE*\n", "Revision: 10.20\n"},
         "The Tarnvale III online is an older revision (Rev 10.20). \nNot all Rev 10.26 program codes may be "
         "supported.\n"},
        {{"--locked"}, 0, {"State: *READ ONLY*\n", "Revision: 10.26\n"}, ""},
        {{"--display-terminal"},
         0,
         {"State: *ONLINE*\n", "Model: display terminal (MMI)\n", "Revision: 10.26\n"},
         "The Velquist recognizes the addressed device as an MMI (Rev 10.26.) \nVelquist programming is limited to "
         "transmitting driver database information only.\n"},
        {{"--echo"},
         2,
         {"State: Offline\n"},
         "Response invalid - echo detected. \nCheck wiring, port selection (is port attached to a modem?)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simArgs.empty() ? "plain" : c.simArgs.front());
        SimProcess sim(c.simArgs);
        const CliResult r = Cli({"--port", sim.Link(), "identify"});
        EXPECT_EQ(r.exitCode, c.exitCode);
        for (const auto& line : c.out)
            EXPECT_TRUE(Contains(r.out, line)) << r.out;
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(CliTransferTest, LockedControllerRefusesEveryDump)
{
    SimProcess sim({"--locked", "--verbose"});
    const auto file = (home / "SITE.T3X").string();
    // Reading from a locked controller is allowed; only the dumps below are refused.
    ASSERT_EQ(Cli({"--port", sim.Link(), "read-all", file}).exitCode, 0);
    for (std::vector<std::string> command : {std::vector<std::string>{"dump-all", file}, {"dump", file, "System"}}) {
        SCOPED_TRACE(command.front());
        command.insert(command.begin(), {"--port", sim.Link()});
        const CliResult r = Cli(command);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(Contains(r.err, "Cannot program Tarnvale III - Must be in Program Mode\n")) << r.err;
    }
    // Nothing was sent to program: the only program commands are the identifications' tests.
    sim.Stop();
    std::vector<std::string> programming;
    // Characters 3 and 4 of a frame hold the command, after the prefix ".01", as in the expected
    // text. Only frames starting with PC or XC are collected.
    for (const auto& t : sim.FrameTextsReceived())
        if (t.substr(3, 2) == "PC" || t.substr(3, 2) == "XC")
            programming.push_back(t.substr(0, 13));
    // Exactly two such frames, both the identification's PC SY 111, one for each refused dump.
    EXPECT_EQ(programming, (std::vector<std::string>(2, ".01PC SY 111 ")));
}

TEST_F(CliTransferTest, SelectionIsReadFromTheArmsAddressAndNamedPartsAreChecked)
{
    SimProcess sim({"--addresses", "1,7", "--verbose"});
    const auto file = (home / "ARM2.T3X").string();
    // --arms 7 places arm 2 at address 7. Only section 100 of Meter 2 for arm 2 is read.
    const CliResult r = Cli({"--port", sim.Link(), "--arms", "7", "read", file, "Meter 2", "100", "--arm", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    sim.Stop();
    const auto texts = sim.FrameTextsReceived();
    ASSERT_GT(texts.size(), 2u);
    // Identification at the base address, then only the 100 codes of meter 2 at arm 2's.
    EXPECT_EQ(texts[0].substr(0, 12), ".01PV SY 111");
    // From the third frame on, every request goes to address 07 and asks for Meter 2 codes in the
    // 100s, either with PV or with XV.
    for (std::size_t i = 2; i < texts.size(); ++i) {
        const std::string t = texts[i];
        EXPECT_TRUE(t.rfind(".07PV M2 1", 0) == 0 || t.rfind(".07XV M2 1", 0) == 0) << t;
    }
    const CliResult show = Cli({"show", file, "Meter 2", "--arm", "2"});
    EXPECT_TRUE(Contains(show.out, "***** Arm 2 Meter 2 Directory *****")) << show.out;

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // These runs name no port. Bad directories, sections and arm pairings are refused with exit
    // 64, and each message names the mistake.
    const Case refused[] = {
        {{"read", file, "Meter 9"}, "no directory \"Meter 9\""},
        {{"read", file, "System", "450"}, "no section \"450\" in System"},
        {{"read", file, "System", "--arm", "2"}, "System belongs to no arm"},
        {{"dump", file, "Arm 3", "--arm", "2"}, "Arm 3 is the directory of arm 3"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.error);
        const CliResult bad = Cli(c.args);
        EXPECT_EQ(bad.exitCode, 64);
        EXPECT_TRUE(Contains(bad.err, c.error)) << bad.err;
    }
}

// Waits four read time-outs (about 8.5 s).
TEST_F(CliTransferTest, RetryGivesUpAfterThreeRetriesAtTheSamePlace)
{
    // With no device at address 9, every request times out.
    SimProcess sim; // nothing answers at address 9
    const CliResult r =
        Cli({"--port", sim.Link(), "--arms", "9", "--on-error", "retry", "read", (home / "X.T3X").string(), "Arm 2"});
    EXPECT_EQ(r.exitCode, 2);
    // The first try plus three retries gives four timeouts, and then one abort.
    EXPECT_EQ(Count(r.err, "Error on COM1: - Timeout waiting for response\n"), 4u) << r.err;
    EXPECT_EQ(Count(r.err, "-> Retry\n"), 3u);
    EXPECT_EQ(Count(r.err, "-> Abort\n"), 1u);
    // A transfer that is aborted writes no file.
    EXPECT_FALSE(std::filesystem::exists(home / "X.T3X"));
}

TEST_F(CliTransferTest, MissingDefinitionsAreFetchedBeforeTheDocumentIsBuilt)
{
    SimProcess sim;
    const auto fresh = home / "fresh-defs";
    // RunCli is called directly instead of Cli, so --defs points at an empty folder and not at the
    // shared definitions.
    const CliResult r =
        RunCli({"--port", sim.Link(), "--defs", fresh.string(), "read-all", (home / "S.T3X").string()}, home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "Definition file " + (fresh / "Config.SD3").string() +
                                    " is missing: fetching it from the controller on COM1\n"));
    // Each definition file fetched from the controller must match the shared copy byte for byte.
    for (const char* name : {"Config", "System", "Arm", "Meter", "Product", "Bay A", "Bay B", "Recipe"})
        EXPECT_TRUE(FileIo::ReadAll(defs / (std::string(name) + ".SD3")) ==
                    FileIo::ReadAll(fresh / (std::string(name) + ".SD3")))
            << name;
}

} // namespace velquist::test
