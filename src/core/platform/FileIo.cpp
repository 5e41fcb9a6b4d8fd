#include "platform/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace velquist {

namespace {

// Temporary files are ".<name>.vqsave-" and six characters: the marker keeps a person's own
// ".<name>.backup" out of the clean-up.
constexpr const char* kTemporaryMarker = "vqsave-";
constexpr const char* kTemporarySuffix = "XXXXXX";

enum class ReadFailure { None, Open, NotRegular, TooLarge, Read };

// Opening does not wait (a pipe without a writer would block); what is opened must be a
// regular file, and no more than maxSize bytes are taken.
ReadFailure readRegular(const std::filesystem::path& path, std::uintmax_t maxSize, std::vector<std::uint8_t>& data)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return ReadFailure::Open;
    struct stat st {};
    ReadFailure failure = ReadFailure::None;
    if (::fstat(fd, &st) != 0)
        failure = ReadFailure::Read;
    else if (!S_ISREG(st.st_mode))
        failure = ReadFailure::NotRegular;
    else if (std::uintmax_t(st.st_size) > maxSize)
        failure = ReadFailure::TooLarge;
    data.clear();
    // The whole file in one read into a buffer of its size; the loop takes the rest only of a
    // file that grew meanwhile or of a short read, and the last read must see the end.
    std::size_t filled = 0;
    if (failure == ReadFailure::None)
        data.resize(std::size_t(st.st_size) + 1);
    while (failure == ReadFailure::None) {
        if (filled == data.size())
            data.resize(data.size() + 65536);
        const ssize_t n = ::read(fd, data.data() + filled, data.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failure = ReadFailure::Read;
        else if (n == 0)
            break;
        else if ((filled += std::size_t(n)) > maxSize) // it grew while being read
            failure = ReadFailure::TooLarge;
    }
    data.resize(failure == ReadFailure::None ? filled : 0);
    ::close(fd);
    return failure;
}

} // namespace

std::optional<std::vector<std::uint8_t>> FileIo::ReadAll(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> data;
    if (readRegular(path, std::numeric_limits<std::uintmax_t>::max(), data) != ReadFailure::None)
        return std::nullopt;
    return data;
}

std::optional<std::vector<std::uint8_t>> FileIo::ReadDocument(const std::filesystem::path& path, std::uintmax_t maxSize,
                                                              std::string& error)
{
    std::vector<std::uint8_t> data;
    switch (readRegular(path, maxSize, data)) {
    case ReadFailure::None: return data;
    case ReadFailure::Open: error = "Cannot open " + path.string() + ": " + std::strerror(errno); break;
    case ReadFailure::NotRegular: error = "Cannot open " + path.string() + ": it is not a regular file"; break;
    case ReadFailure::TooLarge:
        error = "Cannot open " + path.string() + ": it is larger than a document of this kind can be (" +
                std::to_string(maxSize) + " bytes)";
        break;
    case ReadFailure::Read: error = "Cannot read " + path.string() + ": " + std::strerror(errno); break;
    }
    return std::nullopt;
}

bool FileIo::IsTemporaryFileOf(const std::string& name, const std::string& target)
{
    const std::string prefix = "." + target + "." + kTemporaryMarker;
    const std::size_t suffix = std::char_traits<char>::length(kTemporarySuffix);
    if (name.size() != prefix.size() + suffix || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

namespace {

// A save killed between creating its temporary file and renaming it leaves the file behind;
// the next save of the same document clears them away.
void removeStaleTemporaryFiles(const std::filesystem::path& dir, const std::string& target)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (FileIo::IsTemporaryFileOf(name, target) && entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

bool fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

bool writeFully(int fd, std::span<const std::uint8_t> data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

bool FileIo::WriteAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data, std::string* error)
{
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    removeStaleTemporaryFiles(dir, path.filename().string());
    std::string tmpl = (dir / ("." + path.filename().string() + "." + kTemporaryMarker + kTemporarySuffix)).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return fail(error, "cannot create a file in " + dir.string());
    // mkstemp creates 0600; a document is an ordinary file for its owner's group as well.
    ::fchmod(fd, 0644);
    if (!writeFully(fd, data) || ::fsync(fd) != 0) {
        bool ok = fail(error, "cannot write " + path.string());
        ::close(fd);
        ::unlink(tmpl.c_str());
        return ok;
    }
    if (::close(fd) != 0 || ::rename(tmpl.c_str(), path.c_str()) != 0) {
        bool ok = fail(error, "cannot replace " + path.string());
        ::unlink(tmpl.c_str());
        return ok;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace velquist
