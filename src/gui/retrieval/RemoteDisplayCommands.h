#pragma once

#include "platform/ProgramStarter.h"

#include <QObject>
#include <QString>

#include <memory>

class CMainFrame;
class CompanionReturnServer;
class QAction;
class QMenu;
struct AppServices;

namespace velquist {
class CTarn3Doc;
} // namespace velquist

// The Device menu's hand-over of the line to the companion display programs: Remote Display,
// Interactive Display and Try Online on the configuration of the active window. After a
// hand-over the main window is minimised; when the companion reports that it has finished,
// the window comes back and the device check of the active configuration runs again, which
// opens the port once more.
class RemoteDisplayCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to `menu`. Without a starter the companions are started with Qt.
    RemoteDisplayCommands(CMainFrame& frame, AppServices& services, QMenu& menu,
                          std::unique_ptr<velquist::ProgramStarter> starter = {});
    ~RemoteDisplayCommands() override;

    QAction* remoteDisplayAction() const { return m_remoteDisplay; }
    QAction* interactiveDisplayAction() const { return m_interactiveDisplay; }
    QAction* tryOnlineAction() const { return m_tryOnline; }
    CompanionReturnServer& returnServer() const { return *m_return; }
    // Another way to start the companions (tests record instead).
    void SetStarter(std::unique_ptr<velquist::ProgramStarter> starter);

    void OnRemoteDisplay();
    void OnInteractiveDisplay();
    void OnTryOnline();
    // A companion has finished: the window comes back and takes the line again.
    void OnCompanionFinished(const QString& message);

private:
    velquist::CTarn3Doc* activeConfiguration() const;
    void updateState();
    // Runs one hand-over on the active configuration; minimises the window when it succeeded.
    template <typename Launch>
    void handOver(Launch launch);

    CMainFrame& m_frame;
    AppServices& m_services;
    CompanionReturnServer* m_return = nullptr;
    std::unique_ptr<velquist::ProgramStarter> m_starter;
    QAction* m_remoteDisplay = nullptr;
    QAction* m_interactiveDisplay = nullptr;
    QAction* m_tryOnline = nullptr;
    // The configuration whose line a companion has, when it is still open.
    velquist::CTarn3Doc* m_handedOver = nullptr;
    bool m_wasMaximized = false;
};
