/*
 * Loads a directory's definitions from its .SD3 file in the folder. A missing file, or one whose
 * existence check fails, goes to the optional builder first.
 */
#include "model/DefinitionSource.h"

#include "model/CDirectory.h"

namespace velquist {

bool DefinitionSource::Load(CDirectory& directory) const
{
    const auto file = CDirectory::DefinitionFile(m_folder, directory.Name());
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && (!m_builder || !m_builder(directory.Type(), file)))
        return false;
    return directory.LoadDefinitionsFile(file);
}

} // namespace velquist
