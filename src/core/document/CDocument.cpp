/*
 * Gives every document kind file saving and loading, a path and title, the modified flag and
 * observer notification. SaveFile and LoadFile call the kind's Save or Load and then update the
 * path, the title and the flag. Every change reaches the observers through UpdateAllViews with a
 * hint.
 */
#include "document/CDocument.h"

#include "platform/FileIo.h"

#include <algorithm>

namespace velquist {

CDocument::~CDocument() { NotifyClosing(); }

bool CDocument::SaveFile(const std::filesystem::path& path, std::string& error)
{
    // The image carries the title, so it is the new name's before the image is made.
    const std::string oldTitle = Title();
    const bool renamed = PathName() != path;
    if (renamed)
        SetTitle(path.filename().string());
    if (!FileIo::WriteAtomically(path, Save(), &error)) {
        // Restoring the title leaves the document as it was when the write fails.
        SetTitle(oldTitle);
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    if (renamed)
        UpdateAllViews(kHintPathName);
    return true;
}

bool CDocument::LoadFile(const std::filesystem::path& path, std::string& error)
{
    auto data = FileIo::ReadDocument(path, MaxFileSize(), error);
    if (!data)
        return false;
    if (!Load(*data, error))
        return false;
    SetPathName(path);
    SetModifiedFlag(false);
    UpdateAllViews();
    return true;
}

void CDocument::SetPathName(std::filesystem::path path)
{
    m_path = std::move(path);
    m_title = m_path.filename().string();
}

void CDocument::SetModifiedFlag(bool modified)
{
    // Only a real change notifies, so repeated calls send no hint.
    if (m_modified == modified)
        return;
    m_modified = modified;
    UpdateAllViews(kHintModified);
}

int CDocument::AddObserver(Observer observer) const
{
    m_observers.emplace_back(m_nextObserverId, std::move(observer));
    // Ids start at 1 and are never reused.
    return m_nextObserverId++;
}

void CDocument::RemoveObserver(int id) const
{
    std::erase_if(m_observers, [id](const auto& o) { return o.first == id; });
}

void CDocument::UpdateAllViews(int hint)
{
    // A view may remove itself while being told; work on a copy.
    auto observers = m_observers;
    for (auto& [id, observer] : observers)
        observer(hint);
}

void CDocument::NotifyClosing()
{
    if (m_closing)
        return;
    m_closing = true;
    UpdateAllViews(kHintClosing);
    // Cleared so that nothing is told after the closing hint.
    m_observers.clear();
}

} // namespace velquist
