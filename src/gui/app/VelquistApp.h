#pragma once

#include "app/AppServices.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CMainFrame;
class QtUi;
class SingleInstance;

namespace velquist {
class DataItemCatalogue;
class DownloadErrorLog;
class PortRegistry;
class ProfileFile;
} // namespace velquist

// The application object: one per process. It keeps a single instance per user, registers
// the display fonts, owns the settings file, the registry of open ports, the data-item
// catalogue and the download error log for the life of the process, and creates the main
// window.
class VelquistApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool splash = true;
        int quitAfterMs = -1; // close the main window after this long (headless runs)
        // For the start-up benchmark: once the files are open and painted, print the clock
        // and the memory in use on standard output, and close.
        bool reportFirstPaint = false;
    };

    VelquistApp();
    ~VelquistApp() override;

    static VelquistApp* Instance();

    // Start-up with the command line's file arguments; false when another instance took
    // them (this one then ends without a window).
    bool Start(const QStringList& files, const Options& options);
    // The command line's print request: prints the file without a window (beside any running
    // instance, which it leaves alone), tells the console what became of it, and returns the
    // program's exit status.
    int Print(const QString& file);

    AppServices& Services() { return *m_services; }
    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    void openFiles(const QStringList& files);
    void finishStart(const QStringList& files);
    void paintMainWindow();
    void reportFirstPaint();
    void loadCatalogue();
    bool buildDefinition(int directoryType, const std::filesystem::path& file);

    std::unique_ptr<velquist::ProfileFile> m_settings;
    std::unique_ptr<QtUi> m_ui;
    std::unique_ptr<velquist::PortRegistry> m_ports;
    std::unique_ptr<velquist::DataItemCatalogue> m_catalogue;
    std::unique_ptr<velquist::DownloadErrorLog> m_errorLog;
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<CMainFrame> m_frame;
};
