/*
 * Runs a companion display program from start to end. It parses the command line that follows the
 * program's name and refuses arguments in the other companion's form. On bad arguments it shows
 * the usage in a message box and returns 2; if the port cannot be opened it returns 1. In both
 * cases the main program still gets the done message. Otherwise the window takes over the session,
 * and the event loop's result is the exit status.
 */
#include "CompanionMain.h"

#include "CompanionUi.h"
#include "CompanionWindow.h"
#include "ReturnMessage.h"
#include "comm/PortRegistry.h"
#include "platform/AppPaths.h"
#include "platform/ProfileFile.h"
#include "retrieval/CompanionCommandLine.h"
#include "retrieval/RemoteDisplaySession.h"

#include <QApplication>
#include <QMessageBox>

using velquist::CompanionCommandLine;

int RunCompanion(int argc, char** argv, bool interactive)
{
    QApplication app(argc, argv);
    const char* name =
        interactive ? CompanionCommandLine::kInteractiveDisplayProgram : CompanionCommandLine::kRemoteDisplayProgram;
    const char* done =
        interactive ? CompanionCommandLine::kInteractiveDisplayDone : CompanionCommandLine::kRemoteDisplayDone;
    QApplication::setApplicationName(name);

    // mid(1) drops the program's own name.
    std::vector<std::string> words;
    for (const QString& a : QApplication::arguments().mid(1))
        words.push_back(a.toStdString());
    std::string error;
    auto arguments = CompanionCommandLine::Parse(words, error);
    // master is set by the remote display's form, so it must be false for the interactive display
    // and true for the remote one.
    if (arguments && arguments->master == interactive) {
        error = interactive ? "the remote display's arguments; this is the interactive display"
                            : "the interactive display's arguments; this is the remote display";
        arguments.reset();
    }
    if (!arguments) {
        const QString usage = interactive ? "COM<n> ARMS <address>,<address>..." : "MASTER COM<n> [QUAD]";
        QMessageBox::critical(nullptr, name,
                              QString("%1 is started by Velquist.\nUsage: %1 %2\n\n%3")
                                  .arg(QString(name), usage, QString::fromStdString(error)));
        // The main program is sent the same done message as after a normal close.
        SendReturnMessage(done);
        return 2;
    }

    // COM<n> is the device the settings file names for it, with its line settings, as in the
    // main program.
    velquist::ProfileFile settings(velquist::AppPaths::SettingsFile());
    // The registry reports its problems through ui, so ui comes first; until SetParent, its boxes
    // have no parent window.
    CompanionUi ui;
    velquist::PortRegistry ports(ui, settings);
    velquist::RemoteDisplaySession session(ports, arguments->port);
    if (!session.Open()) { // the registry has said why
        SendReturnMessage(done);
        return 1;
    }
    CompanionWindow window(session, *arguments);
    // From here on, message boxes belong to the window.
    ui.SetParent(&window);
    window.show();
    return app.exec();
}
