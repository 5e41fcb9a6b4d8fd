#include "document/CDocument.h"

#include <algorithm>

namespace velquist {

void CDocument::SetPathName(std::filesystem::path path)
{
    m_path = std::move(path);
    m_title = m_path.filename().string();
}

int CDocument::AddObserver(Observer observer)
{
    m_observers.emplace_back(m_nextObserverId, std::move(observer));
    return m_nextObserverId++;
}

void CDocument::RemoveObserver(int id)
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

} // namespace velquist
