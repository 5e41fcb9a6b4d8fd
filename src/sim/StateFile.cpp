/*
 * Keeps the state of every controller on a line in one JSON file. Load matches each entry to a
 * controller by its first arm address, hands the entry to the controller's store, then hands each
 * part its own section. Save writes the same shape to a temporary file, syncs it and renames it
 * over the state file. Both record the summed controller revisions in m_saved, which Changed
 * compares against, so a change counts as unsaved only until the next Load or Save.
 */
#include "StateFile.h"

#include "Line.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace velquist::sim {

namespace {

// A single write may store fewer bytes than asked, so this loops until all text is written. It
// retries on EINTR and fails on any other error or on a zero-byte write.
bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

// Combines every controller's revision into the one number that Changed and m_saved use.
std::uint64_t StateFile::Revision(const Line& line)
{
    std::uint64_t sum = 0;
    for (const Controller* c : line.Controllers())
        sum += c->revision();
    return sum;
}

bool StateFile::Load(Line& line, std::string& error)
{
    std::error_code ec;
    // A missing file is not an error: every controller keeps its defaults, and the current
    // revision counts as saved. If the existence check itself fails, exists returns false, so that
    // case is handled the same way.
    if (!std::filesystem::exists(m_path, ec)) {
        m_saved = Revision(line);
        return true;
    }
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream text;
    if (in.is_open())
        text << in.rdbuf();
    // A file that cannot be opened, or a stream left bad after reading, is reported as unreadable
    // rather than as bad JSON.
    if (!in.is_open() || in.bad()) {
        error = "cannot read the state file " + m_path.string();
        return false;
    }
    const auto fail = [&](const std::string& why) {
        error = "state file " + m_path.string() + ": " + why;
        return false;
    };
    // Passing false for allow_exceptions makes a parse error return a discarded value instead of
    // throwing.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded())
        return fail("not valid JSON");
    // A top level that is not an object is treated like a missing "controllers" key.
    const auto controllers = doc.is_object() ? doc.find("controllers") : doc.end();
    if (controllers == doc.end() || !controllers->is_array())
        return fail("\"controllers\" must be a list");
    for (const auto& entry : *controllers) {
        const auto addresses = entry.is_object() ? entry.find("addresses") : entry.end();
        // One malformed entry ends the whole load with an error.
        if (addresses == entry.end() || !addresses->is_array() || addresses->empty() ||
            !addresses->front().is_number_integer())
            return fail("every controller needs its \"addresses\"");
        const long long base = addresses->front().get<long long>();
        // Only addresses 1..99 are looked up. An entry outside that range, or one that names no
        // controller, is skipped without error.
        Controller* c = base >= 1 && base <= 99 ? line.ControllerAt(int(base)) : nullptr;
        // Only a controller whose arm 1 has that address takes the entry.
        if (!c || c->settings().addresses.front() != base)
            continue;
        std::string why;
        // The store reads the entry before the parts read their sections.
        if (!c->store().FromJson(entry, why))
            return fail("controller at address " + std::to_string(base) + ": " + why);
        // Each part that keeps something reads its own section.
        for (const auto& part : c->parts()) {
            const std::string key = part->StateKey();
            // An empty key means the part keeps nothing. A part whose section is absent keeps its
            // current state.
            const auto section = key.empty() ? entry.end() : entry.find(key);
            if (section != entry.end() && !part->FromJson(*section, why))
                return fail("controller at address " + std::to_string(base) + ": " + why);
        }
    }
    m_saved = Revision(line);
    return true;
}

bool StateFile::Save(const Line& line, std::string& error)
{
    nlohmann::json controllers = nlohmann::json::array();
    for (const Controller* c : line.Controllers()) {
        // The store's JSON is the base of the entry. "addresses" is set after it, so a key of that
        // name from the store is overwritten.
        nlohmann::json entry = c->store().ToJson();
        entry["addresses"] = c->settings().addresses;
        for (const auto& part : c->parts())
            if (const std::string key = part->StateKey(); !key.empty())
                entry[key] = part->ToJson();
        controllers.push_back(std::move(entry));
    }
    // dump(1) indents with one space per level, and a newline ends the file.
    const std::string text = nlohmann::json{{"controllers", std::move(controllers)}}.dump(1) + "\n";

    const std::string temp = m_path.string() + ".tmp";
    // O_TRUNC discards any temporary file left by an earlier failed save.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    // fsync runs before the rename so the new contents are on disk before the state file's name
    // points at them.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Keeps the errno from write or fsync, because close may change it.
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), m_path.c_str()) != 0) {
        // A failed write reports the saved errno; a failed rename reports the errno the rename
        // left. The temporary file is removed in both cases.
        error = "cannot save the state file " + m_path.string() + ": " + std::strerror(written ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // Only a fully successful save updates the saved revision.
    m_saved = Revision(line);
    return true;
}

} // namespace velquist::sim
