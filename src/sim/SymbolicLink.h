#pragma once

#include <filesystem>
#include <string>

namespace velquist::sim {

// A symbolic link to the pseudo-terminal under a fixed name, removed again when the
// simulator stops.
class SymbolicLink {
public:
    SymbolicLink() = default;
    ~SymbolicLink();
    SymbolicLink(const SymbolicLink&) = delete;
    SymbolicLink& operator=(const SymbolicLink&) = delete;

    // Creates `link` pointing at `target`. A link left behind by an earlier run is replaced;
    // any other file at that path is left alone and is an error.
    bool Create(const std::filesystem::path& link, const std::filesystem::path& target, std::string& error);
    // Removes the link, unless someone has since pointed it elsewhere.
    void Remove();

private:
    std::filesystem::path m_link;
    std::filesystem::path m_target;
};

} // namespace velquist::sim
