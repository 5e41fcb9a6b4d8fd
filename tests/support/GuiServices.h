#pragma once

#include "app/AppServices.h"
#include "comm/PortRegistry.h"
#include "model/DataItemCatalogue.h"
#include "platform/ProfileFile.h"
#include "retrieval/DownloadErrorLog.h"

#include "ScriptedUi.h"
#include "TempDir.h"
#include "TransferFixture.h"

#include <memory>

namespace velquist::test {

// The services the windows share (AppServices), built for a gui test: a settings file in the
// test's folder, which is also the definitions folder, a data-item catalogue, and the test's
// Ui, port registry and error log, or fresh ones of its own.
class GuiServices {
public:
    // Everything its own: a fresh folder, a scripted Ui, a port registry with no device and an
    // empty log.
    GuiServices()
        : m_dir(std::make_unique<TempDir>()), m_ui(std::make_unique<ScriptedUi>()),
          m_settings(std::make_unique<ProfileFile>(*m_dir / "VQ3X.INI")),
          m_ports(std::make_unique<PortRegistry>(*m_ui, *m_settings)), m_log(std::make_unique<DownloadErrorLog>()),
          ui(*m_ui), settings(*m_settings), ports(*m_ports), log(*m_log), services{settings, ports, catalogue, log, ui}
    {
        services.definitionsFolder = m_dir->path();
    }

    // Over a test's folder (settings file and definitions), Ui, port registry and log.
    GuiServices(const std::filesystem::path& folder, ScriptedUi& testUi, PortRegistry& testPorts,
                DownloadErrorLog& testLog)
        : m_settings(std::make_unique<ProfileFile>(folder / "VQ3X.INI")), ui(testUi), settings(*m_settings),
          ports(testPorts), log(testLog), services{settings, ports, catalogue, log, ui}
    {
        services.definitionsFolder = folder;
    }

    // Over a transfer fixture: its folder, Ui, fake controller's ports and log.
    explicit GuiServices(TransferFixture& t) : GuiServices(t.dir.path(), t.ui, t.ports, t.log) {}

    GuiServices(const GuiServices&) = delete;
    GuiServices& operator=(const GuiServices&) = delete;

    const std::filesystem::path& folder() const { return services.definitionsFolder; }

private:
    std::unique_ptr<TempDir> m_dir;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<ProfileFile> m_settings;
    std::unique_ptr<PortRegistry> m_ports;
    std::unique_ptr<DownloadErrorLog> m_log;

public:
    ScriptedUi& ui;
    ProfileFile& settings;
    PortRegistry& ports;
    DownloadErrorLog& log;
    DataItemCatalogue catalogue;
    AppServices services;
};

} // namespace velquist::test
