/*
 * Works out the program's folders from environment variables, with fallbacks. fromEnv treats an
 * empty variable as unset, and home() uses the current directory when HOME gives nothing.
 */
#include "platform/AppPaths.h"

#include <cstdlib>
#include <unistd.h>

namespace velquist {

namespace {

std::filesystem::path fromEnv(const char* name)
{
    const char* v = std::getenv(name);
    return (v && *v) ? std::filesystem::path(v) : std::filesystem::path();
}

std::filesystem::path home()
{
    auto h = fromEnv("HOME");
    return h.empty() ? std::filesystem::current_path() : h;
}

} // namespace

std::filesystem::path AppPaths::ConfigDir()
{
    if (auto dir = fromEnv("VELQUIST_CONFIG_DIR"); !dir.empty())
        return dir;
    if (auto xdg = fromEnv("XDG_CONFIG_HOME"); !xdg.empty())
        return xdg / "velquist";
    return home() / ".config" / "velquist";
}

std::filesystem::path AppPaths::SettingsFile() { return ConfigDir() / kSettingsFileName; }

std::filesystem::path AppPaths::ProgramDir()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the current directory stands in for the program's
    // folder.
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path AppPaths::DefinitionsDir()
{
    if (auto dir = fromEnv("VELQUIST_DEFS_DIR"); !dir.empty())
        return dir;
    auto programDir = ProgramDir();
    // access checks with the real user ID, so definitions stay beside the program only when that
    // user can write there.
    if (::access(programDir.c_str(), W_OK) == 0)
        return programDir;
    if (auto xdg = fromEnv("XDG_DATA_HOME"); !xdg.empty())
        return xdg / "velquist";
    return home() / ".local" / "share" / "velquist";
}

} // namespace velquist
