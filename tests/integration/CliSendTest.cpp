// velquist-cli send against the simulated controller: replies in both protocols, a
// rejection and a port that is not there, with their exit codes.
#include "CliRunner.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

namespace velquist::test {

// The simulator answers at addresses 1 and 7. Options may come before or after the command word. A
// rejection exits 1 with the reply on standard output. A port that cannot be opened exits 2, with
// its message on standard error and nothing checked on standard output.
TEST(CliSendTest, PrintsTheReplyTheRejectionOrTheFailureWithItsExitCode)
{
    SimProcess sim({"--addresses", "1,7"});
    ASSERT_TRUE(sim.Running());
    TempDir home;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;
        std::string err;
    };
    const Case cases[] = {
        {{"--port", sim.Link(), "--protocol", "minicomputer", "--address", "7", "send", "GP"}, 0, "GP 34B21A75\n", ""},
        {{"send", "GP", "--port", sim.Link(), "--protocol", "terminal", "--address", "7"}, 0, "GP 34B21A75\n", ""},
        {{"--port", sim.Link(), "send", "PV", "SY", "111"}, 0, "PV SY 111 ", ""},
        {{"--port", sim.Link(), "--protocol", "terminal", "send", "ZZ"}, 1, "NO00 - Invalid Command\n", ""},
        {{"--port", (home / "no-such-line").string(), "send", "GP"},
         2,
         "",
         "Unable to open Com1 (" + (home / "no-such-line").string() + ") - Not found or in use\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CliResult r = RunCli(c.args, home.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // The output only has to start with `out`. The PV case therefore fixes just the start of
        // its reply, and an empty `out` accepts any output.
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
        EXPECT_EQ(r.err, c.err);
    }
}

} // namespace velquist::test
