#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velquist {

// Starts another program without waiting for it (the companion display programs). The
// arguments go to the program as a list, never through a shell. The window starts it with
// Qt; tests record what would have been started.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;

    // Where the program `name` is: beside our own executable first, then on PATH.
    virtual std::optional<std::filesystem::path> Find(const std::string& name) const;
    // True when the program was started.
    virtual bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments) = 0;
};

} // namespace velquist
