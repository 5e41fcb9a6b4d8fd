/*
 * Creates a symbolic link and remembers both the link and its target, so that Remove, which the
 * destructor also calls, deletes the link only while it still points at the same target.
 */
#include "SymbolicLink.h"

namespace velquist::sim {

SymbolicLink::~SymbolicLink() { Remove(); }

bool SymbolicLink::Create(const std::filesystem::path& link, const std::filesystem::path& target, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::symlink_status(link, ec);
    // symlink_status does not follow the link, so a link whose target is gone still counts as
    // existing and gets replaced.
    if (fs::exists(status)) {
        if (!fs::is_symlink(status)) {
            error = "cannot create the link " + link.string() + ": a file of that name exists";
            return false;
        }
        fs::remove(link, ec);
    }
    fs::create_symlink(target, link, ec);
    if (ec) {
        error = "cannot create the link " + link.string() + ": " + ec.message();
        return false;
    }
    m_link = link;
    m_target = target;
    return true;
}

void SymbolicLink::Remove()
{
    if (m_link.empty())
        return;
    std::error_code ec;
    // A failed read gives an empty path, so the link is not removed. m_link is cleared either way,
    // which makes a second Remove do nothing.
    if (std::filesystem::read_symlink(m_link, ec) == m_target && !ec)
        std::filesystem::remove(m_link, ec);
    m_link.clear();
}

} // namespace velquist::sim
