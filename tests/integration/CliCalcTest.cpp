// velquist-cli calc: the conversion log, the details and the result line of the worked
// example, and the calculator's refusals with their messages and exit codes.
#include "CliRunner.h"

#include <gtest/gtest.h>

namespace velquist::test {

namespace {

// args is taken by value and one --sample=TEMP,DENSITY is appended per sample, so a base argument
// list can be reused.
std::vector<std::string> Samples(std::vector<std::string> args, const std::vector<std::string>& samples)
{
    for (const std::string& s : samples)
        args.push_back("--sample=" + s);
    return args;
}

// Five TEMP,DENSITY pairs, given below in Celsius and kg/m3.
const std::vector<std::string> kWorkedExample = {"5,861.4", "12.5,855.2", "15,853.1", "25,844.8", "40,832.3"};

} // namespace

TEST(CliCalcTest, PrintsTheLogTheDetailsAndTheResult)
{
    TempDir home;
    CliResult r = RunCli(Samples({"calc", "--unit", "C", "--density", "kgm3"}, kWorkedExample), home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // rfind at position 0 checks that the output starts with the first sample's log.
    EXPECT_EQ(r.out.rfind("---Sample Number 1---\n     Density is in Kg/m3, no conversion\n"
                          "     Shifted Temp. in Deg. F = 41.002155\n",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("\n\n***DeltaT***\n   DeltaT0 = -19.0047\n"), std::string::npos) << r.out;
    // The figures of the worked example, checked in the core tests against an independent
    // evaluation.
    const std::string tail = "   D60 = 852.6643 (Kg/m3)\n   Alpha60 = 0.00053945 (1/deg F)\n\nResult: 0.053945 %/°F\n";
    // The size check keeps substr from throwing when the output is shorter than the expected tail.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);

    // Only the result unit changes: 0.053945 %/°F times 1.8 gives the 0.097101 %/°C expected
    // below.
    r = RunCli(Samples({"calc", "--unit", "C", "--density", "kgm3", "--result-unit", "C"}, kWorkedExample),
               home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\nResult: 0.097101 %/°C\n"), std::string::npos) << r.out;

    // A negative temperature after a blank, and densities in API gravity.
    r = RunCli({"calc", "--unit", "f", "--density", "API", "--sample", "-5,30", "--sample", "80,32.1"}, home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("---Sample Number 2---\n864.101379\n"), std::string::npos) << r.out;
}

TEST(CliCalcTest, RefusalsGiveTheCalculatorsMessageAndExitTwo)
{
    TempDir home;
    std::vector<std::string> twentyOne;
    // Builds 21 samples at 40 to 60 degrees, which the calculator refuses as too many.
    for (int i = 0; i < 21; ++i)
        twentyOne.push_back(std::to_string(40 + i) + ",860");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {Samples({"calc", "--unit", "F", "--density", "kgm3"}, twentyOne), 2,
         "There is too much sample data entered. Clear data and then try again.\n"},
        {Samples({"calc", "--unit", "F", "--density", "kgm3"}, {"61,860", "80,850"}), 2,
         "One of the input sample densities must be taken at a temperature above 60 degrees Fahrenheit and one of "
         "the densities must be taken at a temperature below 60 degrees Fahrenheit.\n"},
        {Samples({"calc", "--unit", "F", "--density", "kgm3"}, {"40,860"}), 2, "Not enough samples were entered.\n"},
        {Samples({"calc", "--unit", "F", "--density", "kgm3"}, {"40,0", "80,850"}), 2,
         "No input data was entered or the density is out of range.\n"},
        {Samples({"calc", "--unit", "F", "--density", "rd"}, {"1000,0.8"}), 2,
         "The entered temperature is out of range.\n"},
        {Samples({"calc", "--unit", "F", "--density", "kgm3"}, {"40;860"}), 64,
         "velquist-cli: --sample takes TEMP,DENSITY (two numbers), not \"40;860\"\n"},
    };
    for (const Case& c : cases) {
        // Each case is traced by its last argument, which is the sample that sets it apart.
        SCOPED_TRACE(c.args.back());
        const CliResult r = RunCli(c.args, home.path());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.err);
        // No refusal prints a result line.
        EXPECT_EQ(r.out.find("Result:"), std::string::npos);
    }
    // An unknown temperature unit is a usage error, exiting 64 like the malformed sample.
    EXPECT_EQ(RunCli({"calc", "--unit", "K", "--density", "kgm3", "--sample=40,860"}, home.path()).exitCode, 64);
}

} // namespace velquist::test
