#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Starts the simulator with its stdout on a pipe; returns its process id.
pid_t StartSimulator(const std::string& link, int& stdoutFd)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl(VELQUIST_SIM_PATH, VELQUIST_SIM_PATH, "--link", link.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    stdoutFd = pipeFds[0];
    return pid;
}

// Reads from `fd` until `end` arrives or `ms` pass without a byte.
std::string ReadUntil(int fd, char end, int ms)
{
    std::string got;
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
    ~ChildGuard()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

TEST(SimSmokeTest, AnswersSignatureOverItsLinkAndCleansUp)
{
    velquist::test::TempDir dir;
    const std::string link = (dir / "line").string();
    int out = -1;
    const pid_t pid = StartSimulator(link, out);
    ASSERT_GT(pid, 0);
    ChildGuard guard{pid};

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
    EXPECT_EQ(ReadUntil(fd, '\n', 3000), "*01GP 34B21A75\r\n");
    ::close(fd);

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    guard.pid = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    ::close(out);
}
