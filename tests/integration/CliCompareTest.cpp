// velquist-cli diff, verify, dump-all --verify and show --csv against simulated controllers:
// the lines of the differences and the exit statuses (0 equal, 1 different, 2 failed).
#include "CliRunner.h"
#include "SharedDefinitions.h"
#include "SimProcess.h"

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/DefinitionSource.h"
#include "platform/FileIo.h"

#include "ScriptedUi.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velquist::test {

namespace {

// Splits at newlines and drops empty lines, so blank separators and trailing newlines are not
// counted.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

class CliCompareTest : public ::testing::Test {
protected:
    // Every test needs the shared definitions folder; an empty path stops the test with the error
    // that was returned.
    void SetUp() override
    {
        std::string error;
        defs = SharedDefinitions::Folder(error);
        ASSERT_FALSE(defs.empty()) << error;
    }

    CliResult Cli(std::vector<std::string> args)
    {
        // --defs goes after the command's own arguments.
        args.insert(args.end(), {"--defs", defs.string()});
        return RunCli(args, home.path());
    }

    // Loads a file, sets values ("directory instance arm code" -> text) and saves it as `out`.
    void Change(const std::filesystem::path& in, const std::filesystem::path& out,
                const std::vector<std::tuple<int, int, int, int, std::string>>& values)
    {
        // Loads through a document over the same definitions as the CLI, so the codes match.
        ScriptedUi ui;
        CTarn3Doc doc(DefinitionSource(defs), ui);
        std::string error;
        const auto bytes = FileIo::ReadAll(in);
        ASSERT_TRUE(bytes && doc.Load(*bytes, error)) << error;
        for (const auto& [type, instance, arm, code, text] : values) {
            CDirectory* dir = nullptr;
            // When several directories match the type and instance, the last one is used.
            for (const auto& d : doc.Directories())
                if (d->Type() == type && d->InstanceIndex() == instance)
                    dir = d.get();
            // A missing directory or code fails the test before any value is set.
            ASSERT_TRUE(dir && dir->FindParam(code)) << type << " " << code;
            // The arm is turned into the directory's value index before the text is set.
            dir->FindParam(code)->SetValue(std::size_t(dir->ValueIndex(arm)), text);
        }
        ASSERT_TRUE(FileIo::WriteAtomically(out, doc.Save()));
    }

    std::filesystem::path defs;
    // A temporary folder that each test writes its files into.
    TempDir home;
};

TEST_F(CliCompareTest, DiffTellsEqualAndDifferentFilesAndFailsOnABadFile)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const auto a = home / "A.T3X", b = home / "B.T3X";
    // read-all from the simulator gives a baseline file, and the copy makes a second, equal one.
    ASSERT_EQ(Cli({"--port", sim.Link(), "read-all", a.string()}).exitCode, 0);
    std::filesystem::copy_file(a, b);

    const CliResult same = Cli({"diff", a.string(), b.string()});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "");
    // Equal files print nothing on stdout; the counts go to stderr.
    EXPECT_TRUE(Contains(same.err, " equal, 0 different, 0 only in A.T3X, 0 only in B.T3X")) << same.err;

    // Changing System code 103 in B gives exactly one line, starting with the directory and code
    // and ending "old -> new".
    Change(a, b, {{CDirectory::System, 0, 0, 103, "CHANGED"}});
    const CliResult changed = Cli({"diff", a.string(), b.string()});
    EXPECT_EQ(changed.exitCode, 1) << changed.err;
    const auto lines = Lines(changed.out);
    ASSERT_EQ(lines.size(), 1u) << changed.out;
    EXPECT_EQ(lines[0].rfind("System 100-General Purpose 103 ", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" -> CHANGED")) << lines[0];

    // --all lists every code held, the equal ones too.
    const CliResult all = Cli({"diff", a.string(), b.string(), "--all"});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_GT(Lines(all.out).size(), 100u);
    // The changed code's line under --all is identical to the one without it.
    EXPECT_TRUE(Contains(all.out, lines[0] + "\n"));

    std::ofstream(home / "BAD.T3X") << "not a configuration";
    // A file that cannot be loaded gives exit 2, not 1.
    EXPECT_EQ(Cli({"diff", a.string(), (home / "BAD.T3X").string()}).exitCode, 2);

    // show --csv: one row per code held, the changed one among them.
    const CliResult csv = Cli({"show", b.string(), "--csv"});
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    // The CSV heading ends in CRLF, and rfind at 0 checks that it comes first.
    EXPECT_EQ(csv.out.rfind("Directory,Arm,Meter,Product,Code,Name,Value,Level\r\n", 0), 0u);
    EXPECT_TRUE(Contains(csv.out, ",CHANGED,")) << csv.out.substr(0, 400);
    EXPECT_EQ(Lines(csv.out).size(), Lines(all.out).size() + 1) << "the heading and one row per code";
}

TEST_F(CliCompareTest, VerifyAfterADumpIsEqualAndThenNamesTheOneCodeChangedOnTheController)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const auto base = home / "BASE.T3X", site = home / "SITE.T3X";
    ASSERT_EQ(Cli({"--port", sim.Link(), "read-all", base.string()}).exitCode, 0);
    // Three values the controller does not hold yet, one of them of arm 2's meter 2.
    Change(base, site,
           {{CDirectory::System, 0, 0, 103, "VERIFY ONE"},
            {CDirectory::System, 0, 0, 202, "12.5"},
            {CDirectory::Meter, 1, 1, 101, "VERIFY M2"}});
    const auto before = FileIo::ReadAll(site);
    EXPECT_EQ(Cli({"diff", base.string(), site.string()}).exitCode, 1);

    const CliResult verifyBefore = Cli({"--port", sim.Link(), "verify", site.string()});
    // verify compares the file with the controller and prints one line per difference: three here,
    // exit 1.
    EXPECT_EQ(verifyBefore.exitCode, 1) << verifyBefore.err;
    EXPECT_EQ(Lines(verifyBefore.out).size(), 3u) << verifyBefore.out;

    // dump-all --verify sends the file to the controller and checks it, printing nothing when
    // every value matches.
    const CliResult dump = Cli({"--port", sim.Link(), "dump-all", "--verify", site.string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, "");
    const CliResult verify = Cli({"--port", sim.Link(), "verify", site.string()});
    EXPECT_EQ(verify.exitCode, 0) << verify.err;
    EXPECT_EQ(verify.out, "");
    EXPECT_TRUE(Contains(verify.err, " different, 0 only in SITE.T3X, 0 only in the controller")) << verify.err;

    // Sets code 202 on the controller to 13.5, so verify reports just that code as file value ->
    // controller value.
    ASSERT_EQ(Cli({"--port", sim.Link(), "send", "PC", "SY", "202", "13.5"}).exitCode, 0);
    const CliResult after = Cli({"--port", sim.Link(), "verify", site.string()});
    EXPECT_EQ(after.exitCode, 1) << after.err;
    const auto lines = Lines(after.out);
    ASSERT_EQ(lines.size(), 1u) << after.out;
    EXPECT_EQ(lines[0], "System 200-Flow Control 202 Low Flow Start Volume: 12.5 -> 13.5");
    EXPECT_TRUE(FileIo::ReadAll(site) == before) << "verify never writes the file";
}

TEST_F(CliCompareTest, VerifyWithoutAControllerFailsAndNeverSaysEqual)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const auto site = home / "SITE.T3X";
    ASSERT_EQ(Cli({"--port", sim.Link(), "read-all", site.string()}).exitCode, 0);
    // Nothing answers at address 42.
    const CliResult result =
        Cli({"--port", sim.Link(), "--address", "42", "--on-error", "abort", "verify", site.string()});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(Contains(result.err, "codes compared")) << result.err;
}

} // namespace velquist::test
