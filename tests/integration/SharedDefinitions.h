#pragma once

#include "CliRunner.h"
#include "SimProcess.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquist::test {

// A definitions folder built by "velquist-cli defs build" from a fresh simulator, shared by
// every test of this build: each test runs in a process of its own, and fetching about 7000
// definitions per test would be waste. The folder sits beside the test program with a stamp
// that names the simulator and the command-line program it came from; when either changes it
// is built again. A lock keeps tests running in parallel from building it twice.
class SharedDefinitions {
public:
    // The folder, or an empty path when it could not be built (`error` tells why).
    static std::filesystem::path Folder(std::string& error)
    {
        const auto base = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        const auto folder = base / "integration-defs";
        const int lock = ::open((base / "integration-defs.lock").c_str(), O_RDWR | O_CREAT, 0644);
        if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
            error = "cannot lock the shared definitions";
            return {};
        }
        struct Unlock {
            int fd;
            ~Unlock() { ::close(fd); }
        } unlock{lock};

        const std::string stamp = Stamp();
        if (ReadText(folder / "stamp") == stamp)
            return folder;

        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        const auto building = base / "integration-defs.building";
        std::filesystem::remove_all(building, ec);
        SimProcess sim;
        TempDir home;
        const CliResult r = RunCli({"--port", sim.Link(), "defs", "build", "--defs", building.string()}, home.path());
        if (r.exitCode != 0) {
            error = "defs build failed (" + std::to_string(r.exitCode) + "): " + r.err;
            return {};
        }
        std::ofstream(building / "stamp") << stamp;
        std::filesystem::rename(building, folder, ec);
        if (ec) {
            error = "cannot put the definitions in place: " + ec.message();
            return {};
        }
        return folder;
    }

private:
    static std::string Stamp() { return Identity(VELQUIST_SIM_PATH) + "\n" + Identity(VELQUIST_CLI_PATH) + "\n"; }

    static std::string Identity(const char* file)
    {
        struct stat st {};
        if (::stat(file, &st) != 0)
            return file;
        return std::string(file) + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec);
    }

    static std::string ReadText(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

} // namespace velquist::test
