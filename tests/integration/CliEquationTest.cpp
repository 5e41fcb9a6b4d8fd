// velquist-cli eq show, eq import and eq check: a listing shown imports back to the same file,
// a line that does not validate refuses the whole import, and check prints what the line
// dialog would make of an expression.
#include "CliRunner.h"
#include "EquationFixtures.h"

#include "equations/CEquationDoc.h"
#include "equations/EquationTables.h"
#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velquist::test {

namespace {

// Gives each test a home folder holding the equation catalogue as defs/PARAM.DAT. Every CLI run
// below is given this folder as its home.
struct CliEquationFixture : ::testing::Test {
    TempDir home;

    CliEquationFixture()
    {
        std::filesystem::create_directories(home / "defs");
        const auto catalogue = EquationCatalogueFile();
        // The catalogue bytes are written raw, with their size cast to std::streamsize.
        std::ofstream(home / "defs/PARAM.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(catalogue.data()), std::streamsize(catalogue.size()));
    }

    void Write(const std::string& name, const std::string& text) { std::ofstream(home / name) << text; }
    std::string Path(const std::string& name) const { return (home / name).string(); }
};

// This is the exact form that show prints: three-digit line numbers, two spaces, a ";" comment
// line and a <NOT USED> destination. So importing it and showing it again must give the same text.
const char* const kListing = "001  ;  Bay lights\n"
                             "002  TEMPBOOL1 = USERBOOL3 AND NOT Digital I/O Status(3) Input State\n"
                             "003  DIGOUT5 = TEMPBOOL1 OR TIMER2\n"
                             "004  Set User Alarm TEMPFLOAT1 > Arm 2 Batch Data Gross Volume\n"
                             "005  TEMPFLOAT1 = PI * 2.5 + 7\n"
                             "006  <NOT USED> = 5\n";

TEST_F(CliEquationFixture, ShowImportRoundTrip)
{
    Write("set.txt", kListing);
    auto imported = RunCli({"eq", "import", Path("set.txt"), Path("set.EQX")}, home.path());
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    auto shown = RunCli({"eq", "show", Path("set.EQX")}, home.path());
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, kListing);

    // Edited by hand (no line numbers, other case, glued operators) and imported again.
    Write("edited.txt", shown.out + "\ndigout6=tempbool1 and true\n");
    ASSERT_EQ(RunCli({"eq", "import", Path("edited.txt"), Path("edited.EQX")}, home.path()).exitCode, 0);
    shown = RunCli({"eq", "show", Path("edited.EQX")}, home.path());
    EXPECT_EQ(shown.out, std::string(kListing) + "007  DIGOUT6 = TEMPBOOL1 AND TRUE\n");

    // The listing shown imports to the same bytes.
    Write("again.txt", RunCli({"eq", "show", Path("set.EQX")}, home.path()).out);
    ASSERT_EQ(RunCli({"eq", "import", Path("again.txt"), Path("again.EQX")}, home.path()).exitCode, 0);
    // Byte equality shows that importing loses nothing of what show prints.
    EXPECT_EQ(FileIo::ReadAll(home / "again.EQX"), FileIo::ReadAll(home / "set.EQX"));
}

TEST_F(CliEquationFixture, ImportRefusesALineThatDoesNotValidate)
{
    Write("bad.txt", "TEMPBOOL1 = TRUE\n\nDIGOUT5 = TRUE NOT FALSE\n");
    auto result = RunCli({"eq", "import", Path("bad.txt"), Path("bad.EQX")}, home.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("line 3: Error 5 - SYNTAX ERROR"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(home / "bad.EQX"));

    Write("register.txt", "DIGOUT79 = TRUE\n");
    // The same name with indices 5 and 6 is accepted above; index 79 is refused as out of range.
    result = RunCli({"eq", "import", Path("register.txt"), Path("bad.EQX")}, home.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("line 1: Error 4 - INDEX OUT OF RANGE"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(home / "bad.EQX"));
}

TEST_F(CliEquationFixture, ShowMarksALineThatDoesNotValidate)
{
    // Built in code, because import would refuse this line.
    CEquationDoc doc;
    CEquation line;
    line.destination = EquationTables::kUserBool;
    line.destinationIndex = 1;
    line.kinds[0] = CEquation::TempBool; // TEMPBOOL4, which no line defines
    line.values[0] = 4;
    doc.Lines().push_back(line);
    std::string error;
    ASSERT_TRUE(doc.SaveFile(home / "odd.EQX", error)) << error;
    const auto shown = RunCli({"eq", "show", Path("odd.EQX")}, home.path());
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // A line that does not validate is shown as "?" after its number, and show still exits with 0.
    EXPECT_EQ(shown.out, "001  ?\n");
}

TEST_F(CliEquationFixture, CheckPrintsWhatTheDialogMakesOfAnExpression)
{
    auto result = RunCli({"eq", "check", "5-3", "--dest", "DIGOUT5"}, home.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The normalized text keeps "-3" as a signed constant, while the display writes the
    // subtraction as "5 - 3".
    EXPECT_EQ(result.out, "normalized: 5 -3\nresult: PARSE OK\ndisplay: DIGOUT5 = 5 - 3\n");

    result = RunCli({"eq", "check", "true if"}, home.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "normalized: TRUE IF\nresult: MISSING OPERAND\ndisplay: Error 6 - MISSING OPERAND\n");

    // Four operators parse, but an assigned line has room for three.
    result = RunCli({"eq", "check", "1+2+3+4+5", "--dest", "USERFLOAT", "--index", "2"}, home.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "normalized: 1 + 2 + 3 + 4 + 5\nresult: PARSE OK\n"
                          "display: Error 8 - MAXIMUM ALLOWED OPERATIONS (4) EXCEEDED\n");

    // Without --index the destination gets index 1, giving DIGOUT1.
    result = RunCli({"eq", "check", "TRUE", "--dest", "DIGOUT"}, home.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "normalized: TRUE\nresult: PARSE OK\ndisplay: DIGOUT1 = TRUE\n");

    result = RunCli({"eq", "check", "TRUE", "--dest", "OUTPUT9"}, home.path());
    // An unknown destination name gives exit code 64, not the 2 that validation failures give.
    EXPECT_EQ(result.exitCode, 64);
}

} // namespace

} // namespace velquist::test
