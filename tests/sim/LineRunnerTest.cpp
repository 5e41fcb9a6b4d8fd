/*
 * Runs a LineRunner on a background thread against a pseudo-terminal and checks from the
 * terminal's other end what reaches the wire: whole frames are answered, a partial frame waits for
 * its rest, and the echo, drop and pace faults change the traffic. RunningLine builds the line,
 * terminal and runner in order and starts the thread last, and its destructor stops and joins that
 * thread, so each test gets a fresh simulator for its own scope.
 */
#include "FrameBuilder.h"
#include "LineRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The simulator serving a pseudo-terminal on a thread, and the program's end of the line.
class RunningLine {
public:
    explicit RunningLine(const FaultSettings& faults, speed_t speed = B38400)
    {
        std::string error;
        EXPECT_TRUE(m_line.AddController(ControllerSettings{}, error)) << error;
        EXPECT_TRUE(m_pty.Open(error)) << error;
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal. Raw
        // mode turns off the line discipline, so every byte passes unchanged, control bytes
        // included. The speed set here is what the pacing test measures against.
        m_fd = ::open(m_pty.path().c_str(), O_RDWR | O_NOCTTY);
        EXPECT_GE(m_fd, 0);
        termios t{};
        ::tcgetattr(m_fd, &t);
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, speed);
        ::tcsetattr(m_fd, TCSANOW, &t);
        m_runner = std::make_unique<LineRunner>(m_pty, m_line, faults, 1, m_log);
        m_thread = std::thread([this] { m_runner->Run(m_stop); });
    }
    ~RunningLine()
    {
        // The flag is raised and the thread joined in the destructor body, before any member is
        // destroyed, so Run never outlives the objects it was given.
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }

    void Send(const Bytes& bytes) { ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // Reads until `count` bytes came or nothing came for `quietMs`.
    Bytes Receive(std::size_t count, int quietMs = 2000)
    {
        // The loop ends when `count` bytes have come, when poll times out or fails, or when read
        // gives nothing. Each read takes up to 256 bytes, so the result can be longer than
        // `count`.
        Bytes got;
        while (got.size() < count) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, quietMs) <= 0)
                break;
            std::uint8_t buf[256];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }

private:
    Line m_line;
    PseudoTerminal m_pty;
    FrameLog m_log{nullptr};
    std::unique_ptr<LineRunner> m_runner;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    int m_fd = -1;
};

} // namespace

TEST(LineRunnerTest, AnswersOverThePseudoTerminal)
{
    RunningLine line(FaultSettings{});
    Bytes request = FrameBuilder::MinicomputerText(1, "PV SY 111");
    request.push_back(0x00);
    line.Send(request);
    const Bytes expected = FrameBuilder::MinicomputerText(1, "PV SY 111 0");
    EXPECT_EQ(line.Receive(expected.size()), expected);
    // A frame sent in pieces is answered once it is whole.
    const Bytes gp = FrameBuilder::Terminal(2, "GP");
    line.Send(Bytes(gp.begin(), gp.begin() + 3));
    // After only the first 3 bytes, nothing may come back within 100 ms.
    EXPECT_TRUE(line.Receive(1, 100).empty());
    line.Send(Bytes(gp.begin() + 3, gp.end()));
    const Bytes reply = FrameBuilder::Terminal(2, "GP 34B21A75");
    EXPECT_EQ(line.Receive(reply.size()), reply);
}

TEST(LineRunnerTest, EchoLoopsBytesBackAndAnswersNothing)
{
    FaultSettings faults;
    faults.echo = true;
    RunningLine line(faults);
    const Bytes request = FrameBuilder::Terminal(1, "PV SY 111");
    line.Send(request);
    // It asks for one byte more than was sent and waits for 300 ms of quiet, so any reply after
    // the echo would show up as extra bytes.
    EXPECT_EQ(line.Receive(request.size() + 1, 300), request);
}

TEST(LineRunnerTest, DroppedReplyLeavesSilence)
{
    FaultSettings faults;
    faults.drop = 1;
    RunningLine line(faults);
    line.Send(FrameBuilder::Terminal(1, "GP"));
    // With drop at 1 the test expects no reply at all.
    EXPECT_TRUE(line.Receive(1, 300).empty());
}

TEST(LineRunnerTest, PacedReplyTakesItsTimeOnTheWire)
{
    // 16 bytes at 1200 bit/s and 10 bits a character need at least 133 ms.
    FaultSettings faults;
    faults.pace = true;
    RunningLine line(faults, B1200);
    const auto start = std::chrono::steady_clock::now();
    line.Send(FrameBuilder::Terminal(1, "GP"));
    const Bytes reply = FrameBuilder::Terminal(1, "GP 34B21A75");
    ASSERT_EQ(reply.size(), 16u);
    EXPECT_EQ(line.Receive(reply.size()), reply);
    // The check allows 125 ms, 8 ms below the computed 133 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(125));
}
