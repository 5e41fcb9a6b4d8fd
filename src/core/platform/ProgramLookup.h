#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velquist {

// Finds an executable program by its bare name: in `ownDir` (the folder of the running
// program) first, then in each folder of `searchPath` (a PATH value, folders separated by
// ':'; an empty entry is the current folder, as the shell takes it). A name with a '/' is
// refused: only our own companions are looked up, never a path from outside.
class ProgramLookup {
public:
    static std::optional<std::filesystem::path> Find(const std::string& name, const std::filesystem::path& ownDir,
                                                     std::string_view searchPath);
    // Find in the folder of the running program and the process's PATH.
    static std::optional<std::filesystem::path> Find(const std::string& name);

private:
    static bool IsExecutable(const std::filesystem::path& file);
};

} // namespace velquist
