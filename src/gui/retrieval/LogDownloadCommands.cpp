/*
 * Adds one menu action per log kind and runs the chosen LogDownload on the active configuration
 * document. Each action's triggered signal carries its kind into Run. The actions are enabled
 * while the active sub-window holds a CTarn3Doc, and this is checked again on every activation
 * change.
 */
#include "retrieval/LogDownloadCommands.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/CProgressWnd.h"
#include "document/CTarn3Doc.h"
#include "retrieval/LogDownload.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <system_error>

using velquist::LogKind;

LogDownloadCommands* LogDownloadCommands::AddTo(QMenu& menu, CMainFrame& frame)
{
    // The constructor parents the object to the frame, so the frame owns and deletes it.
    return new LogDownloadCommands(menu, frame);
}

LogDownloadCommands::LogDownloadCommands(QMenu& menu, CMainFrame& frame) : QObject(&frame), m_frame(frame)
{
    struct Row {
        LogKind::Id kind;
        const char* text;
        const char* name;
        const char* tip;
    };
    const Row rows[] = {
        {LogKind::Transactions, "Read &Transaction Log to File", "ReadTransactionLogAction",
         "Read the controller's transactions with their batches into a text file"},
        {LogKind::Events, "Read &Event Log to File", "ReadEventLogAction",
         "Read the controller's event log into a text file"},
        {LogKind::Audit, "Read &Audit Trail Log to File", "ReadAuditLogAction",
         "Read the controller's audit trail into a text file"},
    };
    for (const Row& row : rows) {
        QAction* action = menu.addAction(tr(row.text));
        action->setObjectName(row.name);
        action->setStatusTip(tr(row.tip));
        const LogKind::Id kind = row.kind;
        connect(action, &QAction::triggered, this, [this, kind] { Run(kind); });
        // m_actions is indexed by kind, so the three kinds must be the ids 0 to 2.
        m_actions[kind] = action;
    }
    connect(frame.mdiArea(), &QMdiArea::subWindowActivated, this, [this] { updateStates(); });
    updateStates();
}

velquist::CTarn3Doc* LogDownloadCommands::activeConfiguration() const
{
    return dynamic_cast<velquist::CTarn3Doc*>(m_frame.ActiveDocument());
}

void LogDownloadCommands::updateStates()
{
    const bool enabled = activeConfiguration() != nullptr;
    for (QAction* action : m_actions)
        action->setEnabled(enabled);
}

void LogDownloadCommands::Run(LogKind::Id kind)
{
    velquist::CTarn3Doc* doc = activeConfiguration();
    // Returns quietly when no configuration window is active.
    if (!doc)
        return;
    AppServices& services = m_frame.services();
    // The window appears when the download starts, not for a command refused beforehand.
    CProgressWnd progress(&m_frame);
    progress.Hide();
    velquist::LogDownload::Options options;
    options.settings = &services.settings;
    std::error_code ec;
    // The error_code overload does not throw; on failure the template folder is an empty path.
    options.templateFolder = std::filesystem::current_path(ec);
    velquist::LogDownload(*doc, services.ports).Run(kind, progress, options);
}
