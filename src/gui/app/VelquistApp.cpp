/*
 * Runs the program from start to exit around one application object. The constructor creates the
 * settings, a status-bar UI, the port registry, the catalogue and the error log, and bundles
 * references to them into the AppServices that windows use. Start claims the single instance and
 * shows the main window, but leaves painting, reading or building the catalogue, and opening files
 * to the first turn of the event loop. Arguments from later starts arrive by signal and open more
 * files. Print takes a path with no window and loads the catalogue only when its file exists.
 */
#include "app/VelquistApp.h"

#include "app/AppIcon.h"
#include "app/CMainFrame.h"
#include "app/CProgressWnd.h"
#include "app/CSplashWnd.h"
#include "app/DisplayFonts.h"
#include "app/HelpWindow.h"
#include "app/PrintRun.h"
#include "app/QtUi.h"
#include "app/QuietUi.h"
#include "app/SingleInstance.h"
#include "comm/PortRegistry.h"
#include "model/CDirectory.h"
#include "model/DataItemCatalogue.h"
#include "transfer/DefinitionBuilder.h"
#include "platform/AppPaths.h"
#include "platform/ProfileFile.h"
#include "retrieval/DownloadErrorLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {
// Set by the constructor and cleared by the destructor only while it still points at that object,
// so Instance() returns null outside an object's life.
VelquistApp* g_app = nullptr;
}

VelquistApp::VelquistApp()
{
    g_app = this;
    m_settings = std::make_unique<velquist::ProfileFile>(velquist::AppPaths::SettingsFile());
    // Status texts go to the main window's status bar once it exists.
    m_ui = std::make_unique<QtUi>(nullptr, [this](const QString& text) {
        if (m_frame) {
            m_frame->statusBar()->showMessage(text, 5000);
            m_frame->statusBar()->repaint(); // before a wait on the line
        }
    });
    m_ports = std::make_unique<velquist::PortRegistry>(*m_ui, *m_settings);
    m_catalogue = std::make_unique<velquist::DataItemCatalogue>();
    m_errorLog = std::make_unique<velquist::DownloadErrorLog>();
    // AppServices keeps references to the five objects above; it is declared after them, so it is
    // destroyed before they are.
    m_services = std::make_unique<AppServices>(AppServices{*m_settings, *m_ports, *m_catalogue, *m_errorLog, *m_ui});
    m_services->showHelp = [this](int context) { HelpWindow::ShowContext(m_frame.get(), context); };
    m_services->definitionsFolder = velquist::AppPaths::DefinitionsDir();
    m_services->buildDefinition = [this](int type, const std::filesystem::path& file) {
        return buildDefinition(type, file);
    };
}

VelquistApp::~VelquistApp()
{
    // Windows first (they release their documents' ports), then the ports themselves.
    m_frame.reset();
    m_ports.reset();
    if (g_app == this)
        g_app = nullptr;
}

VelquistApp* VelquistApp::Instance() { return g_app; }

bool VelquistApp::Start(const QStringList& files, const Options& options)
{
    m_instance = std::make_unique<SingleInstance>();
    QStringList absolute;
    // The paths are made absolute here, since an instance that receives them runs in its own
    // working directory.
    for (const QString& f : files)
        absolute << QFileInfo(f).absoluteFilePath();
    if (!m_instance->Claim(absolute))
        return false;

    DisplayFonts::Register(QString::fromStdString(velquist::AppPaths::ProgramDir().string()));
    QApplication::setWindowIcon(AppIcon::Icon());
    m_frame = std::make_unique<CMainFrame>(*m_services);
    m_frame->RestorePlacement();
    m_frame->show();
    if (options.splash)
        CSplashWnd::ShowOver(m_frame.get());

    // A later start hands its arguments here: the window comes forward, restored from minimised if
    // need be, and opens them as the command line would.
    connect(m_instance.get(), &SingleInstance::ArgumentsReceived, this, [this](const QStringList& args) {
        if (m_frame->isMinimized())
            m_frame->showNormal();
        m_frame->raise();
        m_frame->activateWindow();
        openFiles(args);
    });

    if (options.quitAfterMs >= 0)
        QTimer::singleShot(options.quitAfterMs, m_frame.get(), &CMainFrame::RequestClose);
    // The rest waits for the event loop: the window is painted, and a close request (a
    // signal) is heard, before anything waits for a controller.
    QTimer::singleShot(0, this, [this, files, options] {
        finishStart(files);
        if (options.reportFirstPaint)
            reportFirstPaint();
    });
    return true;
}

int VelquistApp::Print(const QString& file)
{
    DisplayFonts::Register(QString::fromStdString(velquist::AppPaths::ProgramDir().string()));
    // Reports name data items through the catalogue; a print run never reads it from a
    // controller.
    const auto catalogue = m_services->definitionsFolder / velquist::DataItemCatalogue::kFileName;
    std::error_code ec;
    if (std::filesystem::exists(catalogue, ec))
        m_catalogue->LoadFromFile(catalogue);
    const PrintRun::Result result =
        PrintRun::Print(*m_services, DocumentTemplates::Standard(), file, QPrinterInfo::defaultPrinterName());
    // Success goes to standard output and failure to standard error, as one line of message, with
    // the exit status 0 or 1 to match.
    std::fprintf(result.ok ? stdout : stderr, "%s\n", result.message.toLocal8Bit().constData());
    return result.ok ? 0 : 1;
}

void VelquistApp::finishStart(const QStringList& files)
{
    paintMainWindow();
    // paintMainWindow runs the event loop, so a quit timer or a close request may already have
    // hidden the window.
    if (!m_frame->isVisible())
        return; // closed meanwhile
    {
        velquist::WaitCursor wait(*m_ui);
        loadCatalogue();
    }
    openFiles(files);
}

void VelquistApp::reportFirstPaint()
{
    // The window with its documents, painted now; the benchmark takes its own start time
    // from the same monotonic clock.
    m_frame->repaint();
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    long rssKb = 0;
    // Where /proc is missing or has no VmRSS line, rssKb stays 0.
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmRSS: %ld kB", &rssKb) == 1)
                break;
        std::fclose(status);
    }
    std::printf("first-paint-ns %lld rss-kb %ld documents %d\n", static_cast<long long>(ns.count()), rssKb,
                int(m_frame->ConfigurationDocuments().size()));
    std::fflush(stdout);
    m_frame->RequestClose();
}

void VelquistApp::paintMainWindow()
{
    QElapsedTimer waited;
    waited.start();
    // Waits at most one second for the platform to show the window, handling queued events 50 ms
    // at a time without user input, so no click is acted on during start-up; a window with no
    // native handle skips the wait.
    while (m_frame->windowHandle() && !m_frame->windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    // One more pass after exposure, then a direct repaint, so the frame is on screen before the
    // catalogue read blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_frame->repaint();
}

void VelquistApp::loadCatalogue()
{
    // A missing catalogue is built from the controller on COM1, as a missing definition file
    // is; a failure is not reported here: references then resolve to nothing.
    const auto file = m_services->definitionsFolder / velquist::DataItemCatalogue::kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        m_ui->SetStatusText("Reading the data-item catalogue from the Tarnvale III on Com1...");
        CProgressWnd progress(m_frame.get(), "Reading Definitions...");
        progress.Show();
        std::filesystem::create_directories(file.parent_path(), ec);
        QuietUi quiet(*m_ui);
        // This registry is local and destroyed on return, so the read does not go through m_ports.
        velquist::PortRegistry ports(quiet, *m_settings);
        velquist::DefinitionBuilder(ports, quiet).BuildCatalogue(file, &progress);
        m_ui->SetStatusText("Ready");
    }
    m_catalogue->LoadFromFile(file);
}

void VelquistApp::openFiles(const QStringList& files)
{
    for (const QString& f : files)
        m_frame->OpenFile(f);
}

bool VelquistApp::buildDefinition(int directoryType, const std::filesystem::path& file)
{
    CProgressWnd progress(m_frame.get(), "Reading Definitions...");
    progress.Show();
    velquist::DefinitionBuilder builder(*m_ports, *m_ui);
    return builder.BuildDirectory(directoryType, file, &progress);
}
