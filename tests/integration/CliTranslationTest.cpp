// velquist-cli translation commands against the simulated controller: a translation edited as
// a PO file imports, dumps and reads back as the same file; a read that fails its CRC writes
// no file; an import the reader refuses names the literal and writes nothing.
#include "CliRunner.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velquist::test {

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts `translation` as the msgstr of literal `index` in a PO file as export writes it.
void Translate(std::string& po, int index, const std::string& translation)
{
    const std::string context = "msgctxt \"" + std::to_string(index) + "\"\n";
    const std::size_t at = po.find("msgstr \"\"", po.find(context));
    ASSERT_NE(at, std::string::npos) << index;
    po.replace(at, 9, "msgstr \"" + translation + "\"");
}

} // namespace

class CliTranslationTest : public ::testing::Test {
protected:
    CliResult Cli(const std::vector<std::string>& args) { return RunCli(args, home.path()); }
    std::string Path(const std::string& name) const { return (home / name).string(); }

    // A Greek translation made through its PO file.
    void MakeGreek()
    {
        const CliResult made = Cli({"translation", "new", Path("new.LGX"), "--character-set", "4"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        ASSERT_EQ(Cli({"translation", "export", Path("new.LGX"), Path("greek.po")}).exitCode, 0);
        std::string po = ReadText(home / "greek.po");
        Translate(po, 1, "Πατήστε SET");
        Translate(po, 107, "Πατήστε τον αριθμό!\\nΞανά: όλοι σταματούν!");
        Translate(po, 4133, "Επαναφορά");
        std::ofstream(home / "greek.po", std::ios::binary) << po;
        const CliResult imported = Cli({"translation", "import", Path("greek.po"), Path("greek.LGX")});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
    }

    TempDir home;
};

TEST_F(CliTranslationTest, EditedPoFileDumpsAndReadsBackTheSame)
{
    MakeGreek();
    const CliResult shown = Cli({"translation", "show", Path("greek.LGX")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(Contains(shown.out, "1\tΠατήστε SET\n2\t\n"));
    EXPECT_TRUE(Contains(shown.out, "107\tΠατήστε τον αριθμό!\\nΞανά: όλοι σταματούν!\n"));

    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const CliResult dump = Cli({"--port", sim.Link(), "translation", "dump", Path("greek.LGX")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_TRUE(Contains(dump.err, "Transfer Complete!\n")) << dump.err;
    const CliResult read = Cli({"--port", sim.Link(), "translation", "read", Path("back.LGX")});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(ReadText(home / "back.LGX"), ReadText(home / "greek.LGX"));

    // The PO round trip too: exported again, it imports to the same file.
    ASSERT_EQ(Cli({"translation", "export", Path("back.LGX"), Path("back.po")}).exitCode, 0);
    ASSERT_EQ(Cli({"translation", "import", Path("back.po"), Path("again.LGX")}).exitCode, 0);
    EXPECT_EQ(ReadText(home / "again.LGX"), ReadText(home / "greek.LGX"));
}

TEST_F(CliTranslationTest, RefusedTransfersAndImportsWriteNoFile)
{
    {
        SimProcess sim({"--bad-image-crc"});
        ASSERT_TRUE(sim.Running());
        const CliResult read = Cli({"--port", sim.Link(), "translation", "read", Path("back.LGX")});
        EXPECT_EQ(read.exitCode, 2);
        EXPECT_TRUE(Contains(read.err, "CRC of returned translation does not match expected value.")) << read.err;
        EXPECT_FALSE(std::filesystem::exists(home / "back.LGX"));

        const CliResult made = Cli({"translation", "new", Path("empty.LGX")});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const CliResult dump = Cli({"--port", sim.Link(), "translation", "dump", Path("empty.LGX")});
        EXPECT_NE(dump.exitCode, 0);
        EXPECT_TRUE(Contains(dump.err, "No entries defined... nothing to download")) << dump.err;
    }
    {
        // A controller of an earlier revision is refused before anything is sent.
        MakeGreek();
        SimProcess sim({"--revision", "10.25"});
        ASSERT_TRUE(sim.Running());
        const CliResult dump = Cli({"--port", sim.Link(), "translation", "dump", Path("greek.LGX")});
        EXPECT_EQ(dump.exitCode, 2);
        EXPECT_TRUE(
            Contains(dump.err, "Translation read/dump requires Velquist and Tarnvale III be the same type/revision."))
            << dump.err;
    }
    std::string po = ReadText(home / "greek.po");
    Translate(po, 2, std::string(502, 'x'));
    std::ofstream(home / "long.po", std::ios::binary) << po;
    const CliResult imported = Cli({"translation", "import", Path("long.po"), Path("long.LGX")});
    EXPECT_EQ(imported.exitCode, 2);
    EXPECT_TRUE(Contains(imported.err, "text 2 is 502 characters long; the Tarnvale III takes at most 501"))
        << imported.err;
    EXPECT_FALSE(std::filesystem::exists(home / "long.LGX"));
}

} // namespace velquist::test
