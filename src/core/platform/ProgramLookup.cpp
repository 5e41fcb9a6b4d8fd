/*
 * Looks a program up by bare name, beside our own executable first, then along PATH, returning the
 * first regular file this process may execute.
 */
#include "platform/ProgramLookup.h"

#include "platform/AppPaths.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace velquist {

bool ProgramLookup::IsExecutable(const std::filesystem::path& file)
{
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> ProgramLookup::Find(const std::string& name, const std::filesystem::path& ownDir,
                                                         std::string_view searchPath)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    if (!ownDir.empty() && IsExecutable(ownDir / name))
        return ownDir / name;
    std::size_t at = 0;
    // Allowing at == size tries a trailing empty entry: "/bin:" tries "/bin/name" then "./name".
    // An empty PATH tries no folder.
    while (!searchPath.empty() && at <= searchPath.size()) {
        const std::size_t colon = std::min(searchPath.find(':', at), searchPath.size());
        const std::string_view folder = searchPath.substr(at, colon - at);
        const std::filesystem::path candidate =
            folder.empty() ? std::filesystem::path(".") / name : std::filesystem::path(folder) / name;
        if (IsExecutable(candidate))
            return candidate;
        at = colon + 1;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ProgramLookup::Find(const std::string& name)
{
    // An unset PATH counts as empty, so only the program's own folder is searched.
    const char* path = std::getenv("PATH");
    return Find(name, AppPaths::ProgramDir(), path ? path : "");
}

} // namespace velquist
