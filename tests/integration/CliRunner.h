#pragma once

#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velquist::test {

// What one run of velquist-cli gave.
struct CliResult {
    int exitCode = -1; // -1 when it did not end by itself in time
    std::string out;
    std::string err;
};

// Runs velquist-cli with its settings file (and default definitions folder) in `home`, so
// that nothing of the person running the tests is read or written. A run that hangs is
// killed after `timeoutMs`.
// Starts velquist-cli with the given settings folder, its output and errors going to files.
inline pid_t SpawnCli(const std::vector<std::string>& args, const std::filesystem::path& home,
                      const std::filesystem::path& outPath, const std::filesystem::path& errPath)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("VELQUIST_CONFIG_DIR", home.c_str(), 1);
        ::setenv("VELQUIST_DEFS_DIR", (home / "defs").c_str(), 1);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(VELQUIST_CLI_PATH)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

inline CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& home, int timeoutMs = 120000)
{
    TempDir outDir;
    const auto outPath = outDir / "out";
    const auto errPath = outDir / "err";
    const pid_t pid = SpawnCli(args, home, outPath, errPath);
    CliResult result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    } else if (done == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

} // namespace velquist::test
