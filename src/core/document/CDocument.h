#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velquist {

// What every document has: its file, its title, the modified flag and the views that show
// it. Views register an observer and are told with an optional hint when the data changes.
class CDocument {
public:
    using Observer = std::function<void(int hint)>;

    virtual ~CDocument() = default;

    // Writes the document's file (without destroying the old one on failure) / reads it.
    virtual bool SaveFile(const std::filesystem::path& path, std::string& error) = 0;
    virtual bool LoadFile(const std::filesystem::path& path, std::string& error) = 0;

    const std::filesystem::path& PathName() const { return m_path; }
    void SetPathName(std::filesystem::path path);
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Returns an id for RemoveObserver.
    int AddObserver(Observer observer);
    void RemoveObserver(int id);
    void UpdateAllViews(int hint = 0);

private:
    std::filesystem::path m_path;
    std::string m_title;
    bool m_modified = false;
    std::vector<std::pair<int, Observer>> m_observers;
    int m_nextObserverId = 1;
};

} // namespace velquist
