#include "Version.h"
#include "app/CMainFrame.h"
#include "app/SignalCloser.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* kHelp =
    "Usage: velquist [options] [FILE...]\n"
    "The Velquist desktop program: configure and maintain Tarnvale III load controllers.\n\n"
    "Options:\n"
    "  --help              show this help and exit\n"
    "  --version           show the program revision and exit\n"
    "  --quit-after MS     close the main window after MS milliseconds (headless runs)\n"
    "  -platform NAME      Qt platform plugin, e.g. offscreen\n";

} // namespace

int main(int argc, char** argv)
{
    int quitAfter = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("velquist %s\n", velquist::kProgramRevisionText);
            return 0;
        }
        if (std::strcmp(argv[i], "--quit-after") == 0 && i + 1 < argc)
            quitAfter = std::atoi(argv[i + 1]);
    }

    QApplication app(argc, argv);
    // Qt takes the person's locale for the C library; program-code values are exchanged with
    // a decimal point whatever the locale, so numbers are formatted in the "C" locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Velquist");
    QApplication::setApplicationVersion(velquist::kProgramRevisionText);

    CMainFrame frame;
    frame.show();
    SignalCloser closer(&frame);
    if (quitAfter >= 0)
        QTimer::singleShot(quitAfter, &frame, &QWidget::close);
    return app.exec();
}
