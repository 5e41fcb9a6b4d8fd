#pragma once

#include "retrieval/LogKind.h"

#include <QObject>

class CMainFrame;
class QAction;
class QMenu;

namespace velquist {
class CTarn3Doc;
}

// The three log downloads of the Device menu ("Read Transaction Log to File", "Read Event
// Log to File", "Read Audit Trail Log to File"). Each works on the configuration document of
// the active window and is greyed while no configuration window is active.
class LogDownloadCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to `menu`; they live as long as the frame.
    static LogDownloadCommands* AddTo(QMenu& menu, CMainFrame& frame);

    QAction* action(velquist::LogKind::Id kind) const { return m_actions[kind]; }

    // The download into a file chosen in the save dialog, with the progress window, and the
    // file opened with the desktop's program at the end.
    void Run(velquist::LogKind::Id kind);

private:
    LogDownloadCommands(QMenu& menu, CMainFrame& frame);
    velquist::CTarn3Doc* activeConfiguration() const;
    void updateStates();

    CMainFrame& m_frame;
    QAction* m_actions[3] = {};
};
