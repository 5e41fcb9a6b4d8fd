// velquist-cli macro and terminal against the simulated controller.
#include "CliRunner.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velquist::test {

TEST(CliTerminalTest, NestedMacroWithWaitForCompletes)
{
    TempDir home;
    // The outer macro plays the inner one in between its own commands, and its last WAITFOR waits
    // for a reply not matching AU.
    std::ofstream(home / "LOAD.MAC") << "ECHO loading\r\n"
                                        "AU\r\n"
                                        "PLAY "
                                     << (home / "flow").string()
                                     << "\r\n"
                                        "ET\r\n"
                                        "WAITFOR ! AU\r\n"
                                        "ECHO done\r\n";
    std::ofstream(home / "FLOW.MAC") << "WAITFOR AU Authorized\r\n"
                                        "ST\r\n"
                                        "WAITFOR FL\r\n"
                                        "WAITFOR KY\r\n"
                                        "SA\r\n";
    // Each run repeats on a clean line and again with replies delayed by 50.
    const std::vector<std::vector<std::string>> faults = {{}, {"--delay", "50"}};
    for (const auto& extra : faults) {
        SCOPED_TRACE(extra.empty() ? std::string("clean line") : extra.front());
        std::vector<std::string> simArgs = {"--addresses", "1"};
        simArgs.insert(simArgs.end(), extra.begin(), extra.end());
        SimProcess sim(simArgs);
        ASSERT_TRUE(sim.Running());
        // The macro path is given without an extension.
        const CliResult r = RunCli({"--port", sim.Link(), "macro", (home / "load").string(), "--yes"}, home.path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("Macro complete"), std::string::npos) << r.err;
        // Lines from the played macro are indented by two spaces under the outer macro's lines.
        EXPECT_NE(r.out.find("  WAITFOR FL"), std::string::npos) << r.out; // indented: nested
        // Sent commands appear in the output with the address 01 in front, as the terminal's lines
        // below also show.
        EXPECT_NE(r.out.find("\n01ET"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("done"), std::string::npos) << r.out;
    }
}

TEST(CliTerminalTest, MacroErrorsAndTerminalLines)
{
    SimProcess sim({"--addresses", "1"});
    ASSERT_TRUE(sim.Running());
    TempDir home;
    // A macro file that does not exist exits 1 rather than 2.
    const CliResult missing = RunCli({"--port", sim.Link(), "macro", (home / "none.mac").string()}, home.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("File not found"), std::string::npos) << missing.err;

    std::ofstream(home / "input.txt") << "eq\nx\npv sy 111\nMR\nEXIT\nEQ\n";
    // The test process's standard input is pointed at the file only while SpawnCli forks. The
    // child inherits that descriptor, and the parent gets its own input back afterwards.
    const pid_t pid = [&] {
        // Standard input from the file: the terminal reads its lines there.
        const int saved = ::dup(STDIN_FILENO);
        const int in = ::open((home / "input.txt").c_str(), O_RDONLY);
        ::dup2(in, STDIN_FILENO);
        const pid_t p = SpawnCli({"--port", sim.Link(), "terminal"}, home.path(), home / "out", home / "err");
        ::dup2(saved, STDIN_FILENO);
        ::close(in);
        ::close(saved);
        return p;
    }();
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream out(home / "out");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(out, line))
        lines.push_back(line);
    // eq, pv sy 111 and MR each give a line, and lowercase input is sent in capitals as the "01EQ"
    // check shows. The EQ after EXIT is never sent.
    ASSERT_EQ(lines.size(), 3u); // "x" does nothing; nothing after EXIT
    EXPECT_EQ(lines[0].substr(0, 4), "01EQ");
    EXPECT_EQ(lines[1].substr(0, 11), "01PV SY 111");
    EXPECT_NE(lines[2].find("NO00 - Invalid Command"), std::string::npos);
}

} // namespace velquist::test
