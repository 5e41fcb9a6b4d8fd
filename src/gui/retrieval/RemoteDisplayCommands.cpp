/*
 * Wires the Device menu's Remote Display, Interactive Display and Try Online to
 * RemoteDisplayLaunch on the active configuration. A successful launch records the document and
 * the window state, then minimises the frame. Later the CompanionReturnServer's CompanionFinished
 * signal restores the frame. It then runs Try Online on the active configuration, or on the
 * recorded one if it is still open. The three actions are enabled exactly while the active
 * sub-window holds a CTarn3Doc.
 */
#include "retrieval/RemoteDisplayCommands.h"

#include "app/CMainFrame.h"
#include "app/QtProgramStarter.h"
#include "document/CTarn3Doc.h"
#include "retrieval/CompanionReturnServer.h"
#include "retrieval/RemoteDisplayLaunch.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

// m_return is declared before m_starter, so the return server is already listening when the
// default starter is given its path.
RemoteDisplayCommands::RemoteDisplayCommands(CMainFrame& frame, AppServices& services, QMenu& menu,
                                             std::unique_ptr<velquist::ProgramStarter> starter)
    : QObject(&frame), m_frame(frame), m_services(services), m_return(new CompanionReturnServer(this)),
      m_starter(starter
                    ? std::move(starter)
                    : std::unique_ptr<velquist::ProgramStarter>(std::make_unique<QtProgramStarter>(m_return->Path())))
{
    m_remoteDisplay = menu.addAction("&Remote Display", this, &RemoteDisplayCommands::OnRemoteDisplay);
    m_remoteDisplay->setObjectName("RemoteDisplayAction");
    m_remoteDisplay->setStatusTip("Launch the Remote Keypad/Display interface");
    m_interactiveDisplay = menu.addAction("&Interactive Display", this, &RemoteDisplayCommands::OnInteractiveDisplay);
    m_interactiveDisplay->setObjectName("InteractiveDisplayAction");
    m_interactiveDisplay->setStatusTip("Launches an interactive remote display (local keypad/display remain active)");
    m_tryOnline = menu.addAction("Try &Online", this, &RemoteDisplayCommands::OnTryOnline);
    m_tryOnline->setObjectName("TryOnlineAction");
    m_tryOnline->setStatusTip("Look for the Tarnvale III of the active configuration again and take its line back");

    connect(m_return, &CompanionReturnServer::CompanionFinished, this, &RemoteDisplayCommands::OnCompanionFinished);
    connect(frame.mdiArea(), &QMdiArea::subWindowActivated, this, &RemoteDisplayCommands::updateState);
    updateState();
}

RemoteDisplayCommands::~RemoteDisplayCommands() = default;

void RemoteDisplayCommands::SetStarter(std::unique_ptr<velquist::ProgramStarter> starter)
{
    m_starter = std::move(starter);
}

velquist::CTarn3Doc* RemoteDisplayCommands::activeConfiguration() const
{
    return dynamic_cast<velquist::CTarn3Doc*>(m_frame.ActiveDocument());
}

void RemoteDisplayCommands::updateState()
{
    const bool configuration = activeConfiguration() != nullptr;
    for (QAction* a : {m_remoteDisplay, m_interactiveDisplay, m_tryOnline})
        a->setEnabled(configuration);
}

template <typename Launch>
void RemoteDisplayCommands::handOver(Launch launch)
{
    velquist::CTarn3Doc* doc = activeConfiguration();
    if (!doc)
        return;
    velquist::RemoteDisplayLaunch hand(*doc, m_services.ports, *m_starter);
    // launch is a pointer to a RemoteDisplayLaunch member that reports whether a companion
    // started. It is called on a launcher built fresh for this document.
    const bool started = (hand.*launch)();
    // The status panes are refreshed whether or not anything started.
    m_frame.UpdateStatusPanes();
    if (!started)
        return;
    m_handedOver = doc;
    // The maximised state is saved before minimising, so OnCompanionFinished can restore the same
    // state.
    m_wasMaximized = m_frame.isMaximized();
    m_frame.setWindowTitle("Velquist");
    m_frame.showMinimized();
}

void RemoteDisplayCommands::OnRemoteDisplay() { handOver(&velquist::RemoteDisplayLaunch::OnRemoteDisplay); }

void RemoteDisplayCommands::OnInteractiveDisplay() { handOver(&velquist::RemoteDisplayLaunch::OnInteractiveDisplay); }

void RemoteDisplayCommands::OnTryOnline()
{
    if (velquist::CTarn3Doc* doc = activeConfiguration()) {
        velquist::RemoteDisplayLaunch(*doc, m_services.ports, *m_starter).OnTryOnline();
        m_frame.UpdateStatusPanes();
    }
}

void RemoteDisplayCommands::OnCompanionFinished(const QString&)
{
    if (m_wasMaximized)
        m_frame.showMaximized();
    else
        m_frame.showNormal();
    m_frame.raise();
    m_frame.activateWindow();
    // The active configuration, or the one that handed its line over when another kind of
    // window is active.
    velquist::CTarn3Doc* doc = activeConfiguration();
    const auto open = m_frame.ConfigurationDocuments();
    // m_handedOver is used only while it is still among the open configuration documents, because
    // its window may have been closed since.
    if (!doc && std::find(open.begin(), open.end(), m_handedOver) != open.end())
        doc = m_handedOver;
    // It is cleared in every case, so one finish message takes the line back at most once.
    m_handedOver = nullptr;
    if (!doc)
        return;
    velquist::RemoteDisplayLaunch(*doc, m_services.ports, *m_starter).OnTryOnline();
    m_frame.UpdateStatusPanes();
}
