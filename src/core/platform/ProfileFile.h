#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// A settings file with the private-profile rules of the controller tools: "[Section]" lines
// and "Key=Value" lines, section and key names compared without regard to case, a missing
// file or key giving the caller's default, and a write that creates the file when needed and
// keeps every other line (comments, order, case) exactly as it was. Each call reads the file
// afresh, so several objects and processes see each other's writes.
class ProfileFile {
public:
    explicit ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& path() const { return m_path; }

    // The value with surrounding blanks removed (and one pair of enclosing quotes), cut to
    // `maxChars` characters; `def` when the section or key is missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t maxChars = std::string::npos) const;
    // The leading decimal number of the value (optional sign); `def` when the key is missing,
    // 0 when the value does not start with a number.
    int GetInt(std::string_view section, std::string_view key, int def) const;
    // Sets the key, adding the key or the section at its end when missing. False when the
    // file cannot be written (the old file is then unchanged).
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;

    struct Setting {
        std::string section;
        std::string key;
        std::string value;
    };
    // Sets several keys, in order, as WriteString would one by one, but with one read of the
    // file and one atomic save: the settings of one user action land together or not at all.
    bool WriteStrings(const std::vector<Setting>& settings) const;

private:
    std::filesystem::path m_path;
};

} // namespace velquist
