/*
 * Writes a download's text to a hidden temporary file beside the target and renames it over the
 * target only in Commit, so the target changes at that one moment. Open must come first; Write
 * appends raw bytes; Commit or the destructor ends the temporary file, and m_open tells the
 * destructor whether it still has one to remove.
 */
#include "retrieval/LogFileWriter.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace velquist {

std::filesystem::path LogFileWriter::TemporaryPath(const std::filesystem::path& path)
{
    // For "/logs/site-TransLog.txt" this gives "/logs/.site-TransLog.txt.vqlog".
    return path.parent_path() / ("." + path.filename().string() + ".vqlog");
}

LogFileWriter::~LogFileWriter()
{
    if (m_open) {
        m_out.close();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove(m_temporary, ignored);
    }
}

bool LogFileWriter::Open(const std::filesystem::path& path, std::string& error)
{
    m_path = path;
    m_temporary = TemporaryPath(path);
    m_out.open(m_temporary, std::ios::binary | std::ios::trunc);
    if (!m_out) {
        error = std::strerror(errno);
        return false;
    }
    m_open = true;
    return true;
}

void LogFileWriter::Write(std::string_view text) { m_out.write(text.data(), std::streamsize(text.size())); }

bool LogFileWriter::Commit(std::string& error)
{
    m_out.flush();
    // The state is taken before close, so a failed write or flush is caught; close's own failure
    // shows in fail() below.
    const bool written = bool(m_out);
    m_out.close();
    // Cleared before the outcome is known: each failure path below removes the temporary file
    // itself.
    m_open = false;
    std::error_code ec;
    if (written && !m_out.fail()) {
        std::filesystem::rename(m_temporary, m_path, ec);
        if (!ec)
            return true;
        error = ec.message();
    } else {
        // EIO stands in when errno is zero, so the message always names some error.
        error = std::strerror(errno ? errno : EIO);
    }
    // The removal's own error is ignored; `error` keeps the first failure.
    std::filesystem::remove(m_temporary, ec);
    return false;
}

} // namespace velquist
