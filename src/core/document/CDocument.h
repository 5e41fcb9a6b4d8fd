#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velquist {

// What every document has: its file, its title, the modified flag and the views that show
// it. Views register an observer and are told with an optional hint when the data changes.
// The file path is common to every kind: a kind gives its layout (Save / Load) and this class
// writes it crash-safely, keeps path, title and modified flag and tells the observers.
class CDocument {
public:
    using Observer = std::function<void(int hint)>;

    // Hints of the common file path (a kind's own hints are positive; 0 = "everything").
    // The document is going away: forget it and everything of it (sent once).
    static constexpr int kHintClosing = -1;
    // The path and title changed (a save under another name).
    static constexpr int kHintPathName = -2;
    // The modified flag changed.
    static constexpr int kHintModified = -3;

    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    // Tells the observers that the document closes, if the kind has not done so already.
    virtual ~CDocument();

    // The file image of the document.
    virtual std::vector<std::uint8_t> Save() const = 0;
    // Reads a file image; false, with `error` and the document unchanged, when it is refused.
    virtual bool Load(std::span<const std::uint8_t> file, std::string& error) = 0;

    // Writes the image atomically (the old file stays intact on failure) and takes the path as
    // the document's; the title written into the image is already the new one.
    bool SaveFile(const std::filesystem::path& path, std::string& error);
    // Reads a regular file of at most MaxFileSize() bytes and loads it.
    bool LoadFile(const std::filesystem::path& path, std::string& error);
    // The largest file of this kind; larger ones are refused before they are read.
    virtual std::uintmax_t MaxFileSize() const = 0;

    const std::filesystem::path& PathName() const { return m_path; }
    void SetPathName(std::filesystem::path path);
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    // Returns an id for RemoveObserver. Watching a document does not change it, so a const
    // document can be watched.
    int AddObserver(Observer observer) const;
    void RemoveObserver(int id) const;
    void UpdateAllViews(int hint = 0);

protected:
    // Sends kHintClosing once. A kind calls it first in its destructor, so that observers
    // may still read the document while they let go of it.
    void NotifyClosing();

private:
    std::filesystem::path m_path;
    std::string m_title;
    bool m_modified = false;
    bool m_closing = false;
    mutable std::vector<std::pair<int, Observer>> m_observers;
    mutable int m_nextObserverId = 1;
};

} // namespace velquist
