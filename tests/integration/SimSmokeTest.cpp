/*
 * Runs the simulator program as a child process and talks to it over the pseudo-terminal it links
 * into a temporary folder. The tests check the start-up handshake, one Terminal command and its
 * reply, the removal of the link on SIGTERM, and how the state file behaves across runs and when
 * it is malformed. StartSimulator forks the child with its output on a pipe, and each test reads
 * the device path from that pipe before it touches the link. ChildGuard kills and reaps the child
 * if an assertion returns early, and each test clears the guard once it has reaped the child
 * itself.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Starts the simulator with its stdout (and stderr, when asked) on a pipe; returns its
// process id.
pid_t StartSimulator(const std::vector<std::string>& args, int& stdoutFd, bool withStderr = false)
{
    // The parent keeps the read end and the child's standard output (and standard error, when
    // asked) goes to the write end, so anything the simulator prints can be read back with
    // ReadUntil.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = ::fork();
    // In the child both pipe ends are closed after the dup2 calls, so only the redirected
    // descriptors stay open; exit status 127 marks a failed execv.
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        if (withStderr)
            ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // argv[0] is the simulator path itself, followed by the caller's arguments and the null
        // entry execv needs to find the end of the list.
        std::vector<char*> argv{const_cast<char*>(VELQUIST_SIM_PATH)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(VELQUIST_SIM_PATH, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent has closed its copy of the write end, so reads see end of file once the child
    // exits instead of waiting on a descriptor this process still holds.
    stdoutFd = pipeFds[0];
    return pid;
}

// Reads from `fd` until `end` arrives or `ms` pass without a byte.
std::string ReadUntil(int fd, char end, int ms)
{
    std::string got;
    // The timeout applies to each byte, not to the whole read, so a slow but steady sender can
    // take longer than `ms`; on a timeout, an error or end of file the partial text is returned,
    // possibly empty, and callers treat empty as failure.
    while (got.empty() || got.back() != end) {
        pollfd p{fd, POLLIN, 0};
        char c;
        if (::poll(&p, 1, ms) <= 0 || ::read(fd, &c, 1) != 1)
            break;
        got += c;
    }
    return got;
}

// Stops the simulator if a check ends the test early.
struct ChildGuard {
    pid_t pid;
    // SIGKILL is used because this only runs when a test was cut short, and waitpid reaps the
    // child so it does not linger; tests set pid to -1 after reaping it themselves, so this does
    // nothing then.
    ~ChildGuard()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Opens the line in raw mode.
int OpenLine(const std::string& link)
{
    // Raw mode turns off echo and line-ending translation, so the bytes written arrive unchanged
    // and the reply is read exactly as sent; returns -1 when the link cannot be opened or is not a
    // terminal.
    const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    if (fd < 0 || ::tcgetattr(fd, &t) != 0)
        return -1;
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B38400);
    ::tcsetattr(fd, TCSANOW, &t);
    return fd;
}

// One Terminal command to address 1 and the reply text.
std::string Converse(int fd, const std::string& text)
{
    // The frame is '*', the address 01, the command and CR LF, and the reply is cut back the same
    // way: "*01LO\r\n" (7 bytes) gives substr(3, 2) = "LO". A reply shorter than 5 bytes,
    // including a timeout, gives "<no reply>".
    const std::string frame = "*01" + text + "\r\n";
    if (::write(fd, frame.data(), frame.size()) != ssize_t(frame.size()))
        return "<not sent>";
    const std::string reply = ReadUntil(fd, '\n', 3000);
    return reply.size() >= 5 ? reply.substr(3, reply.size() - 5) : "<no reply>";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stops the simulator with SIGTERM; its exit status, or -1.
int Stop(ChildGuard& guard)
{
    ::kill(guard.pid, SIGTERM);
    // Unlike ChildGuard this asks the simulator to end, so it can save its state and remove its
    // link. The guard is cleared so its destructor does not signal an already reaped pid; a death
    // by signal or a failed wait gives -1.
    int status = 0;
    const bool ended = ::waitpid(guard.pid, &status, 0) == guard.pid;
    guard.pid = -1;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SimSmokeTest, AnswersSignatureOverItsLinkAndCleansUp)
{
    velquist::test::TempDir dir;
    const std::string link = (dir / "line").string();
    int out = -1;
    const pid_t pid = StartSimulator({"--link", link}, out);
    ASSERT_GT(pid, 0);
    ChildGuard guard{pid};

    // The first line on standard output is the pseudo-terminal path, printed only once the link
    // exists, so waiting for it keeps the open below from racing the simulator's start.
    const std::string path = ReadUntil(out, '\n', 5000);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::read_symlink(link).string() + "\n", path);

    const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B38400);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
    const std::string request = "*01GP\r\n";
    ASSERT_EQ(::write(fd, request.data(), request.size()), ssize_t(request.size()));
    // The expected reply repeats the "*01GP" prefix and command, then adds one value after a
    // space.
    EXPECT_EQ(ReadUntil(fd, '\n', 3000), "*01GP 34B21A75\r\n");
    ::close(fd);

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    guard.pid = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // symlink_status rather than exists on the path, so a link left dangling after the device
    // closed still counts as present.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    ::close(out);
}

TEST(SimSmokeTest, StateFileKeepsValuesBetweenRuns)
{
    velquist::test::TempDir dir;
    const std::string link = (dir / "line").string();
    const auto state = dir / "state.json";
    // Both runs share one state file: the first writes values and stops, the second starts from
    // that file and reads them back.
    for (int run = 0; run < 2; ++run) {
        int out = -1;
        ChildGuard guard{StartSimulator({"--link", link, "--state", state.string()}, out)};
        ASSERT_GT(guard.pid, 0);
        ASSERT_FALSE(ReadUntil(out, '\n', 5000).empty());
        const int fd = OpenLine(link);
        ASSERT_GE(fd, 0);
        if (run == 0) {
            EXPECT_EQ(Converse(fd, "PC P1 101 Jet A-1"), "PC P1 101 Jet A-1");
            EXPECT_EQ(Converse(fd, "LO"), "LO");
            // The end of the programming session saved the value already.
            EXPECT_NE(ReadFile(state).find("Jet A-1"), std::string::npos);
            // Sent after LO, so this value can reach the file only through the save on SIGTERM,
            // which the second run's XV check relies on.
            EXPECT_EQ(Converse(fd, "XC P1 101 4"), "XC P1 101 4");
        } else {
            EXPECT_EQ(Converse(fd, "PV P1 101"), "PV P1 101 Jet A-1");
            EXPECT_EQ(Converse(fd, "XV P1 101"), "XV P1 101 4") << "saved when the simulator stopped";
        }
        ::close(fd);
        EXPECT_EQ(Stop(guard), 0);
        ::close(out);
    }
}

TEST(SimSmokeTest, MalformedStateFileStopsTheStart)
{
    velquist::test::TempDir dir;
    const auto state = dir / "state.json";
    // A truncated document: it opens the controllers list and never closes it.
    std::ofstream(state) << "{\"controllers\": [";
    int out = -1;
    // Standard error shares the pipe here, so the simulator's complaint can be read from `out`.
    ChildGuard guard{StartSimulator({"--link", (dir / "line").string(), "--state", state.string()}, out, true)};
    ASSERT_GT(guard.pid, 0);
    const std::string said = ReadUntil(out, '\n', 5000);
    EXPECT_NE(said.find("state file"), std::string::npos) << said;
    int status = 0;
    ASSERT_EQ(::waitpid(guard.pid, &status, 0), guard.pid);
    guard.pid = -1;
    ASSERT_TRUE(WIFEXITED(status));
    // Exit status 2, which differs from the 127 StartSimulator uses for a failed exec and from the
    // 0 of a normal stop.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(state), "{\"controllers\": [") << "the file is left as it was";
    ::close(out);
}
