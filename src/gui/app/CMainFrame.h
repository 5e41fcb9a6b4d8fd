#pragma once

#include "app/AppServices.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class CEditBar;

namespace velquist {
class CDocument;
class CTarn3Doc;
class ComProtocol;
} // namespace velquist

// The program's MDI main window: the menus of the whole program, the Standard and Edit
// toolbars, the status bar with the active configuration's connection state and port, the
// window placement and bar preferences kept in the settings file, the open documents and
// their windows, the choice of the configuration a transfer goes to, and the download error
// log window.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 100;
    // Connection-state texts by state 0..5.
    static QString StateText(int state);

    // Creates the window for a configuration document (the configuration frame).
    using ConfigurationFrameFactory = std::function<QWidget*(velquist::CTarn3Doc&, CMainFrame&)>;

    explicit CMainFrame(AppServices& services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    static CMainFrame* Instance();
    AppServices& services() { return m_services; }
    QMdiArea* mdiArea() const { return m_mdi; }
    QToolBar* mainBar() const { return m_mainBar; }
    CEditBar* editBar() const { return m_editBar; }

    // Restores the placement and the bar state from the settings file (at start-up).
    void RestorePlacement();
    void SetConfigurationFrameFactory(ConfigurationFrameFactory factory) { m_frameFactory = std::move(factory); }

    // Documents.
    velquist::CTarn3Doc* NewConfiguration();
    bool OpenFile(const QString& path);
    // A further window on the document of the active window.
    void NewWindow();
    std::vector<velquist::CTarn3Doc*> ConfigurationDocuments() const;
    velquist::CDocument* ActiveDocument() const;

    // The configuration a block transfer goes to: the only one, or the one the person picks.
    velquist::CTarn3Doc* ChooseConfiguration();
    // The port of a configuration for a block transfer after a device check; null after a
    // message when the controller does not answer or (with needFullAccess) cannot be
    // programmed.
    velquist::ComProtocol* GetTransferPort(velquist::CTarn3Doc* doc, bool needFullAccess);
    // "%-12.12s \t\t(Com%d,  Address %d)" for the list of configurations.
    static QString ChooserLine(const velquist::CTarn3Doc& doc);

    // Tooltips and fly-by prompts on both bars; colour or black-and-white pictures.
    void SetToolTipsShown(bool on);
    bool ToolTipsShown() const { return m_toolTips; }
    void SetColorButtons(bool on);
    bool ColorButtons() const { return m_color; }

    QString connectionStateText() const;
    QString portText() const;

public slots:
    void OnAppAbout();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnOptionsGeneral();
    void OnOptionsToolbars();
    void OnOptionsDocument();
    void UpdateStatusPanes();

    // Swallows tooltips and fly-by prompts on the bars while they are off, and asks before the
    // last window of a modified document closes.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct OpenDocument;

    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void updateRecentFiles();
    void addRecentFile(const QString& path);
    void updateCommandStates();
    // Calls a command slot of the active document window, when it has one.
    bool forwardToActive(const char* slot);
    bool hasActiveSlot(const char* slot) const;
    // The answer of a bool slot of the active window, or `otherwise` when it has none.
    bool askActive(const char* slot, bool otherwise) const;
    QMdiSubWindow* addWindow(OpenDocument& entry, QWidget* frame);
    OpenDocument* entryOf(const velquist::CDocument* doc) const;
    OpenDocument* entryOfWindow(const QMdiSubWindow* window) const;
    // Closing the last window of a modified document asks to save it; false cancels.
    bool mayCloseWindow(QMdiSubWindow* window);
    void windowClosed(QMdiSubWindow* window);
    bool saveDocument(OpenDocument& entry, bool askForName);
    void savePlacement();
    void showErrorLogWindow();
    void setIcons();

    AppServices& m_services;
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_mainBar = nullptr;
    CEditBar* m_editBar = nullptr;
    QLabel* m_statePane = nullptr;
    QLabel* m_portPane = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    bool m_toolTips = true;
    bool m_color = true;
    ConfigurationFrameFactory m_frameFactory;
    std::vector<std::unique_ptr<OpenDocument>> m_documents;
    QPointer<QMdiSubWindow> m_errorLogWindow;
    int m_errorLogObserver = 0;
    int m_untitled = 0;

    // Actions by role.
    QAction *m_new = nullptr, *m_open = nullptr, *m_save = nullptr, *m_saveAs = nullptr, *m_close = nullptr,
            *m_print = nullptr, *m_printPreview = nullptr, *m_exit = nullptr;
    QAction *m_cut = nullptr, *m_copy = nullptr, *m_paste = nullptr;
    QAction *m_readSelection = nullptr, *m_readAll = nullptr, *m_dumpSelection = nullptr, *m_dumpAll = nullptr;
    QAction *m_newWindow = nullptr, *m_cascade = nullptr, *m_tileH = nullptr, *m_tileV = nullptr;
    QAction *m_documentOptions = nullptr;
};
