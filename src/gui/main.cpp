/*
 * Program entry. It answers --help and --version before any Qt object exists, then builds the
 * QApplication, parses the other options into VelquistApp::Options and a file list, and either
 * prints one file and exits or starts the program and runs the event loop. When VelquistApp::Start
 * returns false, the files went to another running program and this process ends with 0. A
 * SignalCloser is given the main frame and a callback that asks the frame to close.
 */
#include "Version.h"
#include "app/SignalCloser.h"
#include "app/VelquistApp.h"
#include "app/CMainFrame.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

const char* kHelp = "Usage: velquist [options] [FILE.T3X...]\n"
                    "The Velquist desktop program: configure and maintain Tarnvale III load controllers.\n"
                    "A second start hands its files to the running program.\n\n"
                    "Options:\n"
                    "  --help              show this help and exit\n"
                    "  --version           show the program revision and exit\n"
                    "  -p, --print FILE    print FILE on the default printer (into FILE.pdf beside it when\n"
                    "                      no printer is set up) and end; no window opens\n"
                    "  --no-splash         start without the splash window\n"
                    "  --quit-after MS     close the main window after MS milliseconds (headless runs)\n"
                    "  --report-first-paint  print the clock and memory once the files are open and\n"
                    "                      painted, then close (the start-up benchmark)\n"
                    "  -platform NAME      Qt platform plugin, e.g. offscreen\n"
                    "\nSettings: VQ3X.INI in $VELQUIST_CONFIG_DIR, else ~/.config/velquist/.\n";

} // namespace

int main(int argc, char** argv)
{
    VelquistApp::Options options;
    QStringList files;
    // A plain strcmp scan, so help and version are answered without creating the QApplication.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("velquist %s\n", velquist::kProgramRevisionText);
            return 0;
        }
    }

    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Velquist");
    QApplication::setApplicationVersion(velquist::kProgramRevisionText);
    // Desktops match the windows to velquist.desktop (its icon and name) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("velquist"));
    // Qt takes the person's locale for the C library; program-code values are exchanged with
    // a decimal point whatever the locale, so numbers are formatted in the "C" locale.
    std::setlocale(LC_NUMERIC, "C");
    // Registers the compiled-in resource bundle named velquist before any window loads resources
    // from it.
    Q_INIT_RESOURCE(velquist);

    const QStringList args = QApplication::arguments();
    QString printFile;
    bool print = false;
    // Words that start with '-' and are not listed are ignored, and so is --quit-after when no
    // value follows. Every other word becomes a file to open.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--print" || args[i] == "-p") {
            print = true;
            // When -p is the last word, printFile stays empty and the error below ends the run
            // with code 2.
            if (i + 1 < args.size())
                printFile = args[++i];
        } else if (args[i] == "--no-splash")
            options.splash = false;
        else if (args[i] == "--report-first-paint")
            options.reportFirstPaint = true;
        else if (args[i] == "--quit-after" && i + 1 < args.size())
            options.quitAfterMs = args[++i].toInt();
        else if (!args[i].startsWith('-'))
            files << args[i];
    }

    VelquistApp app;
    // Print mode returns before Start, so no window opens and nothing is handed to a running
    // program. The exit code is Print's result.
    if (print) {
        if (printFile.isEmpty()) {
            std::fputs("velquist: --print needs the file to print\n", stderr);
            return 2;
        }
        return app.Print(printFile);
    }
    if (!app.Start(files, options))
        return 0; // the running program took the files
    CMainFrame* frame = app.MainFrame();
    // The closer holds the frame pointer and lives until exec returns.
    SignalCloser closer(frame, [frame] { frame->RequestClose(); });
    return qapp.exec();
}
