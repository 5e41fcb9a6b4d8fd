#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquist {

// Whole-file reads and crash-safe writes.
class FileIo {
public:
    // The file's bytes, or nothing when it cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path);

    // Writes to a temporary file beside `path`, flushes it to disk, then renames it over
    // `path`; on any failure the temporary file is removed, the old file stays as it was,
    // `error` tells why and the result is false.
    static bool WriteAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                                std::string* error = nullptr);
};

} // namespace velquist
