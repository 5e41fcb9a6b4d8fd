#include "retrieval/DownloadErrorLog.h"

namespace velquist {

void DownloadErrorLog::AddEntry(const CTarn3Doc* doc, std::string text, const CParam* param)
{
    if (doc != m_doc) {
        m_entries.clear();
        m_doc = doc;
    }
    m_entries.push_back({std::move(text), param});
    changed();
}

void DownloadErrorLog::Clear()
{
    m_entries.clear();
    changed();
}

void DownloadErrorLog::changed()
{
    if (m_listener)
        m_listener();
}

} // namespace velquist
