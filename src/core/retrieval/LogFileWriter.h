#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace velquist {

// The text file a log download writes, line by line as the entries arrive. The lines go to a
// temporary file beside it, which takes the file's name when the download ends (also when it
// was cancelled: the file then holds what was written), so an earlier file of that name stays
// whole until then.
class LogFileWriter {
public:
    LogFileWriter() = default;
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;
    // A writer that was never committed removes its temporary file.
    ~LogFileWriter();

    // False with `error` when the temporary file cannot be created.
    bool Open(const std::filesystem::path& path, std::string& error);
    void Write(std::string_view text);
    // Closes the temporary file and renames it over the file; false with `error` when a write
    // or the rename failed (the temporary file is then removed).
    bool Commit(std::string& error);

    // ".<name>.vqlog" beside the file.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);

private:
    std::filesystem::path m_path;
    std::filesystem::path m_temporary;
    std::ofstream m_out;
    bool m_open = false;
};

} // namespace velquist
