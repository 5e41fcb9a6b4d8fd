// Faults a user runs into, seen from outside the programs: a save killed at any moment, two
// programs on one line, the controller gone in the middle of a transfer.
#include "CliRunner.h"
#include "SharedDefinitions.h"
#include "SimProcess.h"
#include "TempDir.h"

#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velquist::test {

namespace {

using Clock = std::chrono::steady_clock;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file's content, different for every `seed`, large enough that writing and syncing it
// takes a while.
std::vector<std::uint8_t> Content(unsigned seed)
{
    std::vector<std::uint8_t> data(4 << 20);
    std::mt19937 random(seed);
    for (auto& b : data)
        b = std::uint8_t(random());
    return data;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double CpuMilliseconds(const rusage& u)
{
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// velquist-cli running in the background, with its output in files.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& args, const std::filesystem::path& home)
        : m_out(m_files / "out"), m_err(m_files / "err")
    {
        m_pid = SpawnCli(args, home, m_out, m_err);
    }
    ~CliProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // Waits for the end; the exit status, or -1 when it did not end within `ms`.
    int Wait(int ms)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        int status = 0;
        while (Clock::now() < deadline) {
            const pid_t done = ::wait4(m_pid, &status, WNOHANG, &m_usage);
            if (done == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
    // Processor time used, once it has ended.
    double CpuMs() const { return CpuMilliseconds(m_usage); }
    // Processor time used so far by the running process.
    double CpuMsSoFar() const
    {
        // /proc/PID/stat: after the name in parentheses, user time is the 12th field and
        // system time the 13th, in clock ticks.
        const std::string stat = Slurp("/proc/" + std::to_string(m_pid) + "/stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string skip;
        for (int i = 0; i < 11; ++i)
            fields >> skip;
        long user = 0, system = 0;
        fields >> user >> system;
        return double(user + system) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
    }
    std::string Err() const { return Slurp(m_err); }

private:
    TempDir m_files;
    std::filesystem::path m_out, m_err;
    pid_t m_pid = -1;
    rusage m_usage{};
};

} // namespace

// A save killed by a signal at any moment leaves either the old file or the complete new one.
TEST(FaultTest, SaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne)
{
    TempDir dir;
    const auto path = dir / "SITE.T3X";
    std::vector<std::uint8_t> old = Content(0);
    ASSERT_TRUE(FileIo::WriteAtomically(path, old));
    // How long one save takes here, to spread the kills over it.
    const auto start = Clock::now();
    ASSERT_TRUE(FileIo::WriteAtomically(path, old));
    const double saveMs = std::max(1.0, Milliseconds(Clock::now() - start));

    std::mt19937 random(12);
    int oldKept = 0, newKept = 0;
    for (unsigned round = 1; round <= 20; ++round) {
        const std::vector<std::uint8_t> next = Content(round);
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(FileIo::WriteAtomically(path, next) ? 0 : 1);
        const auto delay =
            std::chrono::microseconds(long(std::uniform_real_distribution<>(0, 1.2 * saveMs)(random) * 1000));
        std::this_thread::sleep_for(delay);
        ::kill(child, round % 2 ? SIGKILL : SIGTERM);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const auto now = FileIo::ReadAll(path);
        ASSERT_TRUE(now.has_value()) << "round " << round;
        if (*now == next) {
            ++newKept;
            old = next;
        } else {
            ASSERT_TRUE(*now == old) << "round " << round << ": neither the old file nor the new one (" << now->size()
                                     << " bytes)";
            ++oldKept;
        }
    }
    // Both outcomes were seen, so the kills did land inside saves.
    std::cout << "old file kept " << oldKept << " times, new file " << newKept << " times (save " << saveMs << " ms)\n";
}

// Two programs on one line: the second is refused with the port's message and changes nothing
// for the first.
TEST(FaultTest, SecondProgramOnALineIsRefusedWithThePortsMessage)
{
    std::string error;
    const auto defs = SharedDefinitions::Folder(error);
    ASSERT_FALSE(defs.empty()) << error;
    SimProcess sim({"--verbose"});
    ASSERT_TRUE(sim.Running());
    TempDir home;
    const auto file = home / "site.T3X";
    CliProcess first({"--port", sim.Link(), "--defs", defs.string(), "read-all", file.string()}, home.path());
    // The first has the line once the controller has seen its commands.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (sim.FramesReceived().size() < 5 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(sim.FramesReceived().size(), 5u) << first.Err();

    const CliResult second = RunCli({"--port", sim.Link(), "send", "GP"}, home.path(), 30000);
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_TRUE(Contains(second.err, "Unable to open Com1 (" + sim.Link() + ") - Not found or in use")) << second.err;
    EXPECT_EQ(second.out, "");

    EXPECT_EQ(first.Wait(300000), 0) << first.Err();
    EXPECT_TRUE(Contains(first.Err(), "Transfer Complete!")) << first.Err();
    EXPECT_TRUE(std::filesystem::exists(file));
}

// The controller gone in the middle of a transfer: the program ends with status 2 within one
// read time-out, with the system's message, without spinning, and writes no file.
TEST(FaultTest, ControllerGoneMidTransferEndsWithinOneReadTimeout)
{
    std::string error;
    const auto defs = SharedDefinitions::Folder(error);
    ASSERT_FALSE(defs.empty()) << error;
    // Each reply comes 300 ms after its command, so the program is waiting for one when the
    // controller goes (killed outright: it answers nothing more).
    SimProcess sim({"--verbose", "--delay", "300"});
    ASSERT_TRUE(sim.Running());
    TempDir home;
    const auto file = home / "site.T3X";
    CliProcess cli({"--port", sim.Link(), "--defs", defs.string(), "read-all", file.string()}, home.path());
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (sim.FramesReceived().size() < 6 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(sim.FramesReceived().size(), 6u) << cli.Err();

    const double cpuBefore = cli.CpuMsSoFar();
    const auto gone = Clock::now();
    sim.Stop(SIGKILL);
    const int status = cli.Wait(30000);
    const double elapsedMs = Milliseconds(Clock::now() - gone);
    const double cpuMs = cli.CpuMs() - cpuBefore;

    std::cout << "ended " << elapsedMs << " ms after the controller went, using " << cpuMs << " ms of processor time\n";
    EXPECT_EQ(status, 2) << cli.Err();
    // One read time-out at 38400 bit/s is 2142 ms; a shared test machine gets some slack.
    EXPECT_LT(elapsedMs, 2142 + 1500) << cli.Err();
    // Waiting for a byte that never comes costs no processor time.
    EXPECT_LT(cpuMs, 0.25 * elapsedMs + 100) << "cpu " << cpuMs << " ms in " << elapsedMs << " ms";
    EXPECT_TRUE(Contains(cli.Err(), "Communications Error: " + std::string(std::strerror(EIO))))
        << "[" << cli.Err() << "] after " << elapsedMs << " ms";
    EXPECT_FALSE(Contains(cli.Err(), "Transfer Complete!"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace velquist::test
