// velquist-cli against lines that misbehave: replies just under the time-out, a line that
// talks without framing, dropped replies answered with Ignore, a definition file that cannot
// be had, and a program that is stopped or killed half-way.
#include "CliRunner.h"
#include "SharedDefinitions.h"
#include "SimProcess.h"

#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <stdlib.h>
#include <termios.h>
#include <chrono>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <thread>

namespace velquist::test {

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The value column of each line of a listing, by the line's record name ("401 Bay ...").
std::map<std::string, std::string> Values(const std::string& listing)
{
    std::map<std::string, std::string> values;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 41 || line[0] < '0' || line[0] > '9')
            continue;
        values[line.substr(0, 40)] = line.substr(41);
    }
    return values;
}

// Starts velquist-cli in the background; the caller signals and reaps it.
pid_t StartCli(const std::vector<std::string>& args, const std::filesystem::path& home,
               const std::filesystem::path& err)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("VELQUIST_CONFIG_DIR", home.c_str(), 1);
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDERR_FILENO);
        ::dup2(fd, STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(VELQUIST_CLI_PATH)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

} // namespace

class CliLineFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        defs = SharedDefinitions::Folder(error);
        ASSERT_FALSE(defs.empty()) << error;
    }
    CliResult Cli(std::vector<std::string> args, const std::filesystem::path& definitions = {})
    {
        args.insert(args.end(), {"--defs", (definitions.empty() ? defs : definitions).string()});
        return RunCli(args, home.path());
    }
    std::string Show(const std::filesystem::path& file, const std::string& directory)
    {
        return Cli({"show", file.string(), directory}).out;
    }

    std::filesystem::path defs;
    TempDir home;
};

// Every reply comes 2135 ms after its command, just under the 2142 ms time-out (about 50 s).
TEST_F(CliLineFaultsTest, RepliesJustUnderTheTimeOutGiveTheValuesOfACleanRead)
{
    SimProcess clean, late({"--delay", "2135", "--seed", "1"});
    ASSERT_TRUE(clean.Running() && late.Running());
    const auto a = home / "CLEAN.T3X", b = home / "LATE.T3X";
    ASSERT_EQ(Cli({"--port", clean.Link(), "read", a.string(), "Bay A"}).exitCode, 0);
    const CliResult r = Cli({"--port", late.Link(), "--on-error", "retry", "read", b.string(), "Bay A"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto expected = Values(Show(a, "Bay A"));
    EXPECT_EQ(expected.size(), 10u);
    EXPECT_EQ(Values(Show(b, "Bay A")), expected);
}

TEST_F(CliLineFaultsTest, ALineThatTalksWithoutFramingEndsInAProtocolErrorInTime)
{
    // A line of our own: the test holds the far end of a pseudo-terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string device = ::ptsname(master);
    termios raw{};
    ::tcgetattr(master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    std::atomic<bool> stop{false};
    std::thread talker([&] {
        const std::string noise(64, 'U'); // no start byte of either protocol
        while (!stop) {
            (void)!::write(master, noise.data(), noise.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::thread reader([&] { // keeps the pty from filling up with what the program sends
        char buf[256];
        while (!stop)
            if (::read(master, buf, sizeof buf) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    const auto start = std::chrono::steady_clock::now();
    const CliResult r = RunCli({"--port", device, "identify"}, home.path(), 20000);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop = true;
    talker.join();
    reader.join();
    ::close(master);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_TRUE(Contains(r.err, "Protocol error in response")) << r.err;
    EXPECT_LT(seconds, 8.0) << "one reply's deadline: the read time-out and the longest reply's line time";
}

// Each dropped reply waits one read time-out.
TEST_F(CliLineFaultsTest, IgnoredCodesAreNamedKeepTheFileValuesAndFailTheRun)
{
    SimProcess clean, dropping({"--drop", "0.15", "--seed", "2"}); // drops the replies to BA 101 and XV BA 701
    ASSERT_TRUE(clean.Running() && dropping.Running());
    const auto file = home / "SITE.T3X";
    ASSERT_EQ(Cli({"--port", clean.Link(), "send", "PC", "BA", "101", "FROMFILE"}).exitCode, 0);
    ASSERT_EQ(Cli({"--port", clean.Link(), "read", file.string(), "Bay A"}).exitCode, 0);
    const auto before = Values(Show(file, "Bay A"));

    const CliResult r = Cli({"--port", dropping.Link(), "--on-error", "ignore", "read", file.string(), "Bay A"});
    ASSERT_EQ(r.exitCode, 2) << r.err;
    // "N codes could not be read: Bay A 101, Bay A 701 level"
    const auto mark = r.err.find(" could not be read: ");
    ASSERT_NE(mark, std::string::npos) << r.err;
    const auto lineStart = r.err.rfind('\n', mark) + 1;
    const std::string count = r.err.substr(lineStart, r.err.find(' ', lineStart) - lineStart);
    const auto listStart = mark + std::string(" could not be read: ").size();
    const std::string codes = r.err.substr(listStart, r.err.find('\n', listStart) - listStart);
    const auto after = Values(Show(file, "Bay A"));
    std::size_t named = 0;
    for (const auto& [name, value] : before) {
        const std::string code = "Bay A " + name.substr(0, 3);
        const std::string list = ", " + codes + ", ";
        if (!Contains(list, ", " + code + ", "))
            continue; // read, or only its level was not
        ++named;
        EXPECT_EQ(after.at(name), value) << code << " was not read and keeps the file's value";
        EXPECT_TRUE(Contains(r.err, "Unable to read Bay A " + name.substr(0, name.find_last_not_of(' ') + 1)))
            << code << " is in the log";
    }
    EXPECT_TRUE(Contains(codes, "Bay A 101")) << "the seed's drops changed: choose another seed";
    EXPECT_GT(named, 0u);
    EXPECT_EQ(count, std::to_string(std::count(codes.begin(), codes.end(), ',') + 1));
}

TEST_F(CliLineFaultsTest, AWholeReadWithADirectoryWithoutDefinitionsNamesItAndFails)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Running());
    const auto partial = home / "partial-defs";
    std::filesystem::copy(defs, partial);
    std::filesystem::remove(partial / "Meter.SD3");
    // The document is on COM2; COM1, where definitions are fetched from, has no controller.
    std::ofstream(home / "VQ3X.INI") << "[Ports]\nCOM1=" << (home / "nothing").string() << "\nCOM2=" << sim.Link()
                                     << "\n";
    const auto file = home / "S.T3X";
    const CliResult r = Cli({"--port", "2", "read-all", file.string()}, partial);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_TRUE(Contains(r.err, "No definitions for Meter: their values were not read")) << r.err;
    EXPECT_FALSE(Contains(r.err, "Transfer Complete!"));
    EXPECT_TRUE(std::filesystem::exists(file)) << "what was read is kept";
}

TEST_F(CliLineFaultsTest, AStoppedOrKilledProgramLeavesThePortUsableAndEndsTheProgramming)
{
    SimProcess sim({"--delay", "200", "--verbose"});
    ASSERT_TRUE(sim.Running());
    const auto file = home / "SITE.T3X";
    ASSERT_EQ(Cli({"--port", sim.Link(), "read", file.string(), "Bay A"}).exitCode, 0);

    // SIGTERM during a dump: cancelled, the program mode ended, exit 130.
    const auto log = home / "dump.log";
    pid_t pid = StartCli({"--port", sim.Link(), "--defs", defs.string(), "dump-all", file.string()}, home.path(), log);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const auto texts = sim.FrameTextsReceived();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind(".01LO", 0), 0u) << texts.back() << ": the last command ends the program mode";

    // SIGKILL: nothing of the program is left on the port.
    pid = StartCli({"--port", sim.Link(), "--defs", defs.string(), "read-all", (home / "K.T3X").string()}, home.path(),
                   home / "kill.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    const CliResult after = Cli({"--port", sim.Link(), "send", "GP"});
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

} // namespace velquist::test
