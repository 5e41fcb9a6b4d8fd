#pragma once

#include <QObject>
#include <QStringList>

class CMainFrame;
class QMimeData;

// Files dropped on the main window open as File Open would open them: every kind the
// document templates know; any other file gets the program's refusal and nothing is opened
// for it. Windows that take drops of their own (the directory tree) keep them.
class FileDropHandler : public QObject {
    Q_OBJECT
public:
    // Makes `frame` accept dropped files for its lifetime.
    explicit FileDropHandler(CMainFrame* frame);

    // The local files a drag carries, in its order; empty when it carries none.
    static QStringList LocalFiles(const QMimeData* data);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CMainFrame* m_frame;
};
