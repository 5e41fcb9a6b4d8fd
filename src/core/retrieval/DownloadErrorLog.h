#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velquist {

class CParam;
class CTarn3Doc;

// The download error log: one line for every program code a transfer could not read or
// program, with the record attached, for one document at a time. The window that shows it
// listens for changes. The log watches its document: when that closes, its lines (which point
// into it) go with it.
class DownloadErrorLog {
public:
    DownloadErrorLog() = default;
    DownloadErrorLog(const DownloadErrorLog&) = delete;
    DownloadErrorLog& operator=(const DownloadErrorLog&) = delete;
    ~DownloadErrorLog();

    struct Entry {
        std::string text;
        const CParam* param;
    };
    // Told after each change (an entry appended, or the log cleared).
    using Listener = std::function<void()>;

    // Appends a line; an entry for another document than the current one clears the log first.
    void AddEntry(const CTarn3Doc* doc, std::string text, const CParam* param);
    void Clear();
    // Drops every line and the document (it is closing).
    void DropDocument();

    const std::vector<Entry>& Entries() const { return m_entries; }
    const CTarn3Doc* Document() const { return m_doc; }
    void SetListener(Listener listener) { m_listener = std::move(listener); }
    // Further listeners (the main window opens the log's window on the first entry); returns an
    // id for RemoveObserver.
    int AddObserver(Listener listener);
    void RemoveObserver(int id);

private:
    void changed();
    void watch(const CTarn3Doc* doc);

    std::vector<Entry> m_entries;
    const CTarn3Doc* m_doc = nullptr;
    int m_docObserver = 0;
    Listener m_listener;
    std::vector<std::pair<int, Listener>> m_observers;
    int m_nextId = 1;
};

} // namespace velquist
