// velquist-cli database commands: a CSV file imported, shown, dumped to the simulated
// controller and read back gives the same file (also on a line with delays, noise and
// dropped replies, or a failed read that writes no file).
#include "CliRunner.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velquist::test {

namespace {

// Substring test behind every output check; an empty part always matches, since find of an empty
// string returns 0.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes exactly as they are, so CRLF line ends survive the byte-for-byte
    // comparison of two database files.
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, so a read that wrote nothing fails the
    // comparison with the dumped file.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Twelve cards as a site's spreadsheet has them, and one row the record dialog refuses.
const char* const kCsv = "ID Number,Name,Field #2,PIN\r\n"
                         "003070000,Anders Holm,Depot North,1234\r\n"
                         "003001000,\"Berit Lund\",Depot North,42\r\n"
                         "002030000,Carl Nyberg,Contractor,7\r\n"
                         "1ab,Dana M\xC3\xBCller,Depot South,\r\n"
                         "00307FFFF,Erik Sand,Night shift,9999\r\n"
                         "0021F0A3C,Frida Berg,Depot South,3110\r\n"
                         "0030A2B11,Gustav Ek,Contractor,500\r\n"
                         "00244C350,Hanna Lind,Depot North,8080\r\n"
                         "0037F1E2D,Ivar Strand,Day shift,2020\r\n"
                         "00212ABCD,Johan Vik,Day shift,1\r\n"
                         "0035500FF,Karin Dahl,Depot North,77\r\n"
                         "002AA0101,Lars Falk,Contractor,6060\r\n"
                         "XYZ,Nobody,,1\r\n";

} // namespace

// Each test starts from cards.3DB, imported in SetUp from kCsv into this test's own home folder.
class CliDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written in binary so the importer gets the \r\n line ends unchanged.
        std::ofstream(home / "cards.csv", std::ios::binary) << kCsv;
        const CliResult imported = Cli({"database", "import-csv", Path("cards.csv"), Path("cards.3DB")});
        // A partial import still exits with 2, and a failed ASSERT in SetUp stops the test body
        // from running on a bad file.
        ASSERT_EQ(imported.exitCode, 2) << "one row refused";
        ASSERT_TRUE(Contains(imported.err, "line 14: Must be a valid hexadecimal string (characters 0-9, a-f only)"))
            << imported.err;
        ASSERT_TRUE(Contains(imported.err, "12 cards imported, 1 rows refused")) << imported.err;
    }

    // Runs the program with the fixture's folder passed as its home.
    CliResult Cli(const std::vector<std::string>& args) { return RunCli(args, home.path()); }
    std::string Path(const std::string& name) const { return (home / name).string(); }

    TempDir home;
};

TEST_F(CliDatabaseTest, ImportedCardsShowAsTheWindowListsThem)
{
    // After the header, the five IDs starting "002" come first; byte order puts 002030000 ahead of
    // 0021F0A3C because its fourth character, '0', sorts before '1'.
    const CliResult shown = Cli({"database", "show", Path("cards.3DB")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(Contains(shown.out, "ID Number  HID #  PIN   Field #1     Field #2     Field #3\n")) << shown.out;
    // The HID # column comes from the last four hex digits: FFFF = 65535.
    EXPECT_TRUE(Contains(shown.out, "\n00307FFFF  65535  9999  Erik Sand    Night shift\n")) << shown.out;
    // A short ID gets no HID number, is shown in upper case, and an empty PIN is shown as 0000.
    EXPECT_TRUE(Contains(shown.out, "\n1AB               0000  Dana Müller  Depot South\n")) << shown.out;
    // Sorted by the whole record, bytes in order: "002..." first.
    EXPECT_EQ(shown.out.substr(shown.out.find('\n') + 1, 9), "002030000");
}

// Each case gives the simulator different line conditions. The dump and the read go to the same
// simulator, so the read returns what that dump stored.
TEST_F(CliDatabaseTest, DumpThenReadBackGivesTheSameFile)
{
    struct Case {
        const char* what;
        std::vector<std::string> simArgs;
    } cases[] = {
        {"clean line", {}},
        {"delays", {"--delay", "20"}},
        {"noise", {"--noise", "0.3", "--seed", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh simulator process for each case, started with that case's arguments.
        SimProcess sim(c.simArgs);
        ASSERT_TRUE(sim.Running());
        const CliResult dump = Cli({"--port", sim.Link(), "database", "dump", Path("cards.3DB")});
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        // The success message goes to the error stream, not to standard output.
        EXPECT_TRUE(Contains(dump.err, "Transfer Complete!\n")) << dump.err;
        // Removed so a file left by the previous case cannot pass the comparison.
        std::filesystem::remove(home / "back.3DB");
        const CliResult read = Cli({"--port", sim.Link(), "database", "read", Path("back.3DB")});
        ASSERT_EQ(read.exitCode, 0) << read.err;
        EXPECT_EQ(ReadFile(home / "back.3DB"), ReadFile(home / "cards.3DB"));
    }
}

TEST_F(CliDatabaseTest, FailedTransfersWriteNoFileAndFail)
{
    struct Case {
        std::vector<std::string> simArgs;
        // Only the CRC case dumps first, so a whole image comes back from the simulator and the
        // read fails on its CRC check.
        bool dumpFirst;
        std::string message;
    } cases[] = {
        {{"--bad-image-crc"}, true, "CRC of returned database does not match expected value.\n"},
        {{"--bad-check", "1"}, false, "Protocol error in response"},
        {{"--drop", "1"}, false, "Error on COM1: - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simArgs.front());
        SimProcess sim(c.simArgs);
        ASSERT_TRUE(sim.Running());
        if (c.dumpFirst) {
            ASSERT_EQ(Cli({"--port", sim.Link(), "database", "dump", Path("cards.3DB")}).exitCode, 0);
        }
        const CliResult read = Cli({"--port", sim.Link(), "database", "read", Path("back.3DB")});
        // back.3DB is never written in any case, so the existence check holds across the loop even
        // though home is shared.
        EXPECT_EQ(read.exitCode, 2);
        EXPECT_TRUE(Contains(read.err, c.message)) << read.err;
        EXPECT_FALSE(std::filesystem::exists(home / "back.3DB"));
    }
    // A dump that the controller cannot take fails too.
    SimProcess dropping({"--drop", "1"});
    // Only a non-zero exit is required here, not 2, and the success message must be absent.
    const CliResult dump = Cli({"--port", dropping.Link(), "database", "dump", Path("cards.3DB")});
    EXPECT_NE(dump.exitCode, 0);
    EXPECT_FALSE(Contains(dump.err, "Transfer Complete!")) << dump.err;
}

} // namespace velquist::test
