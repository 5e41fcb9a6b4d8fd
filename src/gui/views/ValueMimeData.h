#pragma once

#include "views/ValueClipboard.h"

#include <QMimeData>
#include <QPointer>

#include <optional>

class QTreeWidget;

// The values of a tree item on the clipboard or in a drag, under the "VelquistREZAData"
// format. Inside the program it also carries the item it was taken from, so that a target can
// be checked against its source; data from elsewhere (or whose source window is gone) has
// only its records, and their directory type decides.
class ValueMimeData : public QMimeData {
    Q_OBJECT
public:
    ValueMimeData(const QByteArray& records, QTreeWidget* sourceView, const velquist::ValueClipboard::Item& source);

    // The item the data was taken from, while the window that showed it is open.
    std::optional<velquist::ValueClipboard::Item> Source() const;

    static QString Format();
    static bool HasRecords(const QMimeData* data);
    static QByteArray Records(const QMimeData* data);

private:
    QPointer<QTreeWidget> m_sourceView;
    velquist::ValueClipboard::Item m_source;
};
