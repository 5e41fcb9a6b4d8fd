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
    // The file's bytes, or nothing when it cannot be read or is not a regular file.
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path);
    // The bytes of a document file of at most `maxSize` bytes. A device or a pipe (which would
    // give bytes for ever, or block), a folder and a larger file are refused, with `error`
    // telling why.
    static std::optional<std::vector<std::uint8_t>> ReadDocument(const std::filesystem::path& path,
                                                                 std::uintmax_t maxSize, std::string& error);

    // Writes to a temporary file beside `path`, flushes it to disk, then renames it over
    // `path`; on any failure the temporary file is removed, the old file stays as it was,
    // `error` tells why and the result is false. Temporary files of earlier saves of `path`
    // that were cut short (the program killed) are removed first.
    static bool WriteAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                                std::string* error = nullptr);

    // Whether `name` is one of the temporary files WriteAtomically makes for `target`
    // (".<target>.vqsave-" and six characters).
    static bool IsTemporaryFileOf(const std::string& name, const std::string& target);
};

} // namespace velquist
