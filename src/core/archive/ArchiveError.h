#pragma once

#include <stdexcept>
#include <string>

namespace velquist {

// Thrown by ArchiveReader when a document file is truncated or malformed. The loader of the
// document catches it at its entry and refuses the file; nothing else throws.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace velquist
