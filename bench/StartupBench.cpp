// Starts the desktop program with 0, 1 and 4 full configurations, five times each, and prints
// the time from the start of the process to the first paint of its window with the documents
// open, and the memory in use then. The program prints its own clock at that moment
// (--report-first-paint); the start is taken here, just before the process is created.
//
//   velquist_start_bench --app PATH --defs DIR --file FULL.T3X [--runs 5]
//
// The program runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise, with a
// settings folder of its own, so a running Velquist is left alone.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Start {
    double seconds = -1;
    long rssKb = 0;
};

// One start of the program with `files`; seconds < 0 when it reported nothing.
Start startOnce(const std::string& app, const fs::path& config, const std::vector<std::string>& files)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        // The platform's notes would run into the table.
        if (const int null = ::open("/dev/null", O_WRONLY); null >= 0)
            ::dup2(null, STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("VELQUIST_CONFIG_DIR", config.c_str(), 1);
        std::vector<const char*> argv{app.c_str(), "--no-splash", "--report-first-paint"};
        for (const std::string& f : files)
            argv.push_back(f.c_str());
        argv.push_back(nullptr);
        ::execv(app.c_str(), const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    long long ns = 0;
    Start start;
    const auto at = text.find("first-paint-ns");
    if (at == std::string::npos ||
        std::sscanf(text.c_str() + at, "first-paint-ns %lld rss-kb %ld", &ns, &start.rssKb) != 2)
        return {};
    const auto began = std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
    start.seconds = double(ns - began) / 1e9;
    return start;
}

void row(const std::string& what, const std::string& figure, const std::string& goal, bool met)
{
    std::printf("%-46s %22s   %-14s %s\n", what.c_str(), figure.c_str(), goal.c_str(), met ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    std::string app;
    fs::path defs, file;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--app") == 0)
            app = argv[i + 1];
        else if (std::strcmp(argv[i], "--defs") == 0)
            defs = argv[i + 1];
        else if (std::strcmp(argv[i], "--file") == 0)
            file = argv[i + 1];
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (app.empty() || defs.empty() || file.empty())
        return std::cerr << "usage: velquist_start_bench --app PATH --defs DIR --file FULL.T3X [--runs N]\n", 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("VELQUIST_DEFS_DIR", defs.c_str(), 1);

    const fs::path dir = fs::temp_directory_path() / ("velquist-start-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "config");
    std::vector<std::string> copies;
    for (const char* name : {"A.T3X", "B.T3X", "C.T3X", "D.T3X"}) {
        fs::copy_file(file, dir / name, fs::copy_options::overwrite_existing);
        copies.push_back((dir / name).string());
    }

    int status = 0;
    for (std::size_t documents : {0u, 1u, 4u}) {
        const std::vector<std::string> files(copies.begin(), copies.begin() + std::ptrdiff_t(documents));
        std::vector<Start> starts;
        for (int r = 0; r < runs; ++r) {
            const Start s = startOnce(app, dir / "config", files);
            if (s.seconds < 0) {
                std::cerr << "the program reported no first paint with its " << documents << " documents\n";
                status = 1;
                break;
            }
            starts.push_back(s);
        }
        if (starts.empty())
            continue;
        std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.seconds < b.seconds; });
        const Start& median = starts[starts.size() / 2];
        char figure[64];
        std::snprintf(figure, sizeof figure, "%.3f s (%.3f-%.3f)", median.seconds, starts.front().seconds,
                      starts.back().seconds);
        row("desktop start to first paint, " + std::to_string(documents) + " documents", figure, "<= 0.3 s",
            median.seconds <= 0.3);
        if (documents == 4) {
            std::snprintf(figure, sizeof figure, "%.1f MB", double(median.rssKb) / 1024.0);
            row("desktop memory with 4 documents (resident)", figure, "<= 60 MB", median.rssKb <= 60 * 1024);
        }
    }
    fs::remove_all(dir);
    return status;
}
