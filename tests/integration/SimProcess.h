#pragma once

#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velquist::test {

// A simulated controller in a process of its own, reachable through a symbolic link to its
// pseudo-terminal in a temporary folder. Its standard error (the --verbose frame log) goes
// to a file. SIGTERM ends it when the object goes.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args = {})
    {
        m_link = (m_dir / "line").string();
        m_logPath = m_dir / "sim.log";
        args.insert(args.begin(), {VELQUIST_SIM_PATH, "--link", m_link});
        start(args);
    }
    ~SimProcess() { Stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // True once the simulator has published its line.
    bool Running() const { return m_pid > 0 && !m_device.empty(); }
    const std::string& Link() const { return m_link; }
    // The pseudo-terminal itself (what the link points to).
    const std::string& Device() const { return m_device; }

    // What the simulator wrote to its standard error so far.
    std::string Log() const
    {
        std::ifstream in(m_logPath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The bytes of every frame the simulator received, in order, as its log shows them
    // ("02 30 31 47 50 03 ..").
    std::vector<std::string> FramesReceived() const { return received(false); }
    // The same frames as text, unprintable bytes as dots (".01GP..").
    std::vector<std::string> FrameTextsReceived() const { return received(true); }

    // Ends the simulator with SIGTERM (or `signal`); its exit status, or -1.
    int Stop(int signal = SIGTERM)
    {
        if (m_pid <= 0)
            return -1;
        ::kill(m_pid, signal);
        int status = 0;
        const pid_t pid = m_pid;
        m_pid = -1;
        if (m_out >= 0)
            ::close(m_out);
        m_out = -1;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    // The log lines "received: <hex>  |<text>|".
    std::vector<std::string> received(bool text) const
    {
        std::vector<std::string> frames;
        std::istringstream in(Log());
        const std::string mark = "received: ";
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find(mark);
            if (at == std::string::npos)
                continue;
            const auto rest = line.substr(at + mark.size());
            const auto bar = rest.find("  |");
            frames.push_back(text ? rest.substr(bar + 3, rest.size() - bar - 4) : rest.substr(0, bar));
        }
        return frames;
    }

    void start(const std::vector<std::string>& args)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        const int log = ::open(m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            std::vector<char*> argv;
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        ::close(log);
        m_out = pipeFds[0];
        // The first line is the device path, written once the link is in place.
        std::string path;
        while (path.empty() || path.back() != '\n') {
            pollfd p{m_out, POLLIN, 0};
            char c;
            if (::poll(&p, 1, 5000) <= 0 || ::read(m_out, &c, 1) != 1)
                return;
            path += c;
        }
        path.pop_back();
        m_device = path;
    }

    TempDir m_dir;
    std::string m_link;
    std::filesystem::path m_logPath;
    std::string m_device;
    pid_t m_pid = -1;
    int m_out = -1;
};

} // namespace velquist::test
