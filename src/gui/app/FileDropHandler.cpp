#include "app/FileDropHandler.h"

#include "app/CMainFrame.h"
#include "app/CProgressWnd.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

FileDropHandler::FileDropHandler(CMainFrame* frame) : QObject(frame), m_frame(frame)
{
    frame->setAcceptDrops(true);
    frame->installEventFilter(this);
}

QStringList FileDropHandler::LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool FileDropHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_frame)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Nothing opens under a running transfer: its progress window keeps the events going.
        if (LocalFiles(drag->mimeData()).isEmpty() || CProgressWnd::Running())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = LocalFiles(drop->mimeData());
        if (files.isEmpty() || CProgressWnd::Running())
            return false;
        drop->acceptProposedAction();
        // Opened after the drop has ended: the dragging program is not kept waiting by a
        // message box or a controller's identification.
        QTimer::singleShot(0, m_frame, [frame = m_frame, files] {
            for (const QString& file : files)
                frame->OpenFile(file);
        });
        return true;
    }
    default: return false;
    }
}
