#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace velquist::sim {

class Line;

// The values and levels of every controller on the line, kept in a JSON file between runs:
// {"controllers": [{"addresses": [1, 2, ...], "values": ..., "levels": ..., <part>: ...}, ...]},
// with a section for each part of a controller that keeps something (an image kind). A
// controller is matched by the address of its arm 1; one the file does not name keeps its
// defaults.
class StateFile {
public:
    explicit StateFile(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& path() const { return m_path; }

    // Loads the file when it exists; false with `error` set when it cannot be read or is
    // malformed.
    bool Load(Line& line, std::string& error);
    // Writes a temporary file beside the state file and renames it over it, so a stop in
    // the middle never leaves half a file.
    bool Save(const Line& line, std::string& error);
    // Whether a store changed since the last load or save.
    bool Changed(const Line& line) const { return Revision(line) != m_saved; }

private:
    static std::uint64_t Revision(const Line& line);

    std::filesystem::path m_path;
    std::uint64_t m_saved = 0;
};

} // namespace velquist::sim
