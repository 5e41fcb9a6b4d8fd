#pragma once

#include <filesystem>
#include <functional>

namespace velquist {

class CDirectory;

// Where a document's directories get their definitions from: the .SD3 files in the
// definitions folder, each built first from the controller when it is missing.
class DefinitionSource {
public:
    // Builds one missing file; returns success. Called with the directory type and the file.
    using Builder = std::function<bool(int directoryType, const std::filesystem::path& file)>;

    explicit DefinitionSource(std::filesystem::path folder, Builder builder = {})
        : m_folder(std::move(folder)), m_builder(std::move(builder))
    {
    }
    virtual ~DefinitionSource() = default;

    const std::filesystem::path& Folder() const { return m_folder; }
    // Loads the directory's definitions; false leaves it not loaded.
    virtual bool Load(CDirectory& directory) const;

private:
    std::filesystem::path m_folder;
    Builder m_builder;
};

} // namespace velquist
