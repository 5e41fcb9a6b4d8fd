/*
 * Stores the records under the clipboard format and keeps a guarded pointer to the source tree. A
 * QPointer turns null when its widget is destroyed, so Source reports the item only while that
 * tree exists.
 */
#include "views/ValueMimeData.h"

#include <QTreeWidget>

ValueMimeData::ValueMimeData(const QByteArray& records, QTreeWidget* sourceView,
                             const velquist::ValueClipboard::Item& source)
    : m_sourceView(sourceView), m_source(source)
{
    setData(Format(), records);
}

std::optional<velquist::ValueClipboard::Item> ValueMimeData::Source() const
{
    // The directories live as long as their document, which outlives its windows.
    if (!m_sourceView)
        return std::nullopt;
    return m_source;
}

QString ValueMimeData::Format() { return QString::fromLatin1(velquist::ValueClipboard::kFormat); }

// A null pointer gives false here and an empty array in Records.
bool ValueMimeData::HasRecords(const QMimeData* data) { return data && data->hasFormat(Format()); }

QByteArray ValueMimeData::Records(const QMimeData* data) { return data ? data->data(Format()) : QByteArray(); }
