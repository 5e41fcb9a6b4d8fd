/*
 * Keeps the error lines for one document and tells listeners of each change. It drops the lines
 * when the watched document reports that it is closing. watch keeps a single observer on the
 * current document. changed tells the one listener first and then a copy of the registered
 * observers.
 */
#include "retrieval/DownloadErrorLog.h"

#include "document/CTarn3Doc.h"

namespace velquist {

// Detaching here stops the document from calling the closing callback, which captures this, once
// the log is gone.
DownloadErrorLog::~DownloadErrorLog() { watch(nullptr); }

void DownloadErrorLog::AddEntry(const CTarn3Doc* doc, std::string text, const CParam* param)
{
    if (doc != m_doc) {
        m_entries.clear();
        // A null doc also clears the lines and leaves no document watched.
        watch(doc);
    }
    m_entries.push_back({std::move(text), param});
    changed();
}

void DownloadErrorLog::Clear()
{
    m_entries.clear();
    changed();
}

void DownloadErrorLog::DropDocument()
{
    m_entries.clear();
    watch(nullptr);
    changed();
}

void DownloadErrorLog::watch(const CTarn3Doc* doc)
{
    // The old document's observer is removed before the new one is added, so at most one callback
    // refers to this log.
    if (m_doc)
        m_doc->RemoveObserver(m_docObserver);
    m_doc = doc;
    m_docObserver = 0;
    if (m_doc)
        m_docObserver = m_doc->AddObserver([this](int hint) {
            if (hint == CDocument::kHintClosing)
                DropDocument();
        });
}

int DownloadErrorLog::AddObserver(Listener listener)
{
    m_observers.emplace_back(m_nextId, std::move(listener));
    // Ids start at 1, only grow and are never reused.
    return m_nextId++;
}

void DownloadErrorLog::RemoveObserver(int id)
{
    std::erase_if(m_observers, [id](const auto& o) { return o.first == id; });
}

void DownloadErrorLog::changed()
{
    if (m_listener)
        m_listener();
    auto observers = m_observers; // an observer may remove itself
    for (auto& [id, observer] : observers)
        observer();
}

} // namespace velquist
