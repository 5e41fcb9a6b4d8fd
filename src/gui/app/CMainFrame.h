#pragma once

#include "app/AppServices.h"
#include "app/CommandTarget.h"
#include "app/DocumentTemplates.h"
#include "transfer/TargetChooser.h"
#include "transfer/TransferTarget.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class CEditBar;
class RemoteDisplayCommands;

namespace velquist {
class CDocument;
class CTarn3Doc;
class ComProtocol;
} // namespace velquist

// The program's MDI main window: the menus of the whole program, the Standard and Edit
// toolbars, the status bar with the active configuration's connection state and port, the
// window placement and bar preferences kept in the settings file, the open documents of
// every kind (through the document templates) and their windows, the choice of the
// configuration a transfer goes to, and the download error log window.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 100;
    // Connection-state texts by state 0..5.
    static QString StateText(int state);

    explicit CMainFrame(AppServices& services, DocumentTemplates templates = DocumentTemplates::Standard(),
                        QWidget* parent = nullptr);
    ~CMainFrame() override;

    static CMainFrame* Instance();
    AppServices& services() { return m_services; }
    const DocumentTemplates& templates() const { return m_templates; }
    QMdiArea* mdiArea() const { return m_mdi; }
    QToolBar* mainBar() const { return m_mainBar; }
    CEditBar* editBar() const { return m_editBar; }

    // Restores the placement (fitted into the screen) and the bar state from the settings
    // file (at start-up).
    void RestorePlacement();

    // Documents.
    velquist::CDocument* NewDocument(const DocumentTemplate& row);
    // A new document made and filled elsewhere (a read from the controller), shown in a window
    // of its kind under the next free title.
    velquist::CDocument* AddNewDocument(const DocumentTemplate& row, std::unique_ptr<velquist::CDocument> doc);
    bool OpenFile(const QString& path);
    // A further window on the document of the active window.
    void NewWindow();
    std::vector<velquist::CTarn3Doc*> ConfigurationDocuments() const;
    velquist::CDocument* ActiveDocument() const;
    // The document a window shows, or null.
    velquist::CDocument* DocumentOf(const QMdiSubWindow* window) const;

    // The configuration a block transfer goes to: the only one, or the one the person picks.
    velquist::CTarn3Doc* ChooseConfiguration();
    // Where a block transfer goes: `doc`, or the configuration the user chooses among the open
    // ones, after its device check (core). Empty when none was chosen or after the port's
    // message when the controller does not answer or (with needFullAccess) cannot be programmed.
    velquist::TransferTarget GetTransferPort(velquist::CTarn3Doc* doc, bool needFullAccess);
    // "%-12.12s \t\t(Com%d,  Address %d)" for the list of configurations.
    static QString ChooserLine(const velquist::CTarn3Doc& doc);
    // The chooser of the image transfers (equation sets and the other binary documents): the
    // open configurations, asked through the Ui.
    velquist::TargetChooser TransferChooser() const;

    // Tooltips and fly-by prompts on both bars; colour or black-and-white pictures.
    void SetToolTipsShown(bool on);
    bool ToolTipsShown() const { return m_toolTips; }
    void SetColorButtons(bool on);
    bool ColorButtons() const { return m_color; }

    QString connectionStateText() const;
    QString portText() const;

    // The menu action of a command handed to the active window.
    QAction* commandAction(Command command) const { return m_commands.at(command); }
    // The Device menu's hand-over of the line to the companion display programs.
    RemoteDisplayCommands* remoteDisplay() const { return m_remoteDisplay; }

public slots:
    // Closes as the person would, asking to save; a close request from outside (a signal)
    // while a transfer runs cancels the transfer and closes once it has stopped.
    void RequestClose();
    void OnAppAbout();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnOptionsGeneral();
    void OnOptionsToolbars();
    void OnOptionsDocument();
    // The thermal expansion calculator (modal; it does not talk to a controller).
    void OnToolsThermCalc();
    // Opens the terminal emulator on the active configuration (or the one chosen).
    void OnToolsTerminal();
    // Opens the nonresettable totals of the active configuration, when its controller answers.
    void OnDeviceTotals();
    void UpdateStatusPanes();

    // Swallows tooltips and fly-by prompts on the bars while they are off, and asks before the
    // last window of a modified document closes.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The bars' right-click menu is the frame's own.
    QMenu* createPopupMenu() override;

private:
    struct OpenDocument;

    void createActions();
    QAction* addCommand(Command command, const QString& text, const QKeySequence& shortcut = {});
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void updateRecentFiles();
    void addRecentFile(const QString& path);
    void updateCommandStates();
    CommandTarget* activeTarget() const;
    void runCommand(Command command);
    OpenDocument& addDocument(const DocumentTemplate& row, std::unique_ptr<velquist::CDocument> doc);
    QMdiSubWindow* addWindow(OpenDocument& entry);
    // Places a new child window below and right of the last one, inside the visible area.
    void placeNewWindow(QMdiSubWindow* window, QSize preferred);
    void updateTitles(OpenDocument& entry);
    OpenDocument* entryOf(const velquist::CDocument* doc) const;
    OpenDocument* entryOfWindow(const QMdiSubWindow* window) const;
    velquist::CTarn3Doc* configurationOf(const OpenDocument& entry) const;
    // Closing the last window of a modified document asks to save it; false cancels.
    bool mayCloseWindow(QMdiSubWindow* window);
    // The save question once for each modified document; false when the person cancels.
    bool askToSaveAll();
    bool askToSave(OpenDocument& entry);
    void windowClosed(QMdiSubWindow* window);
    bool saveDocument(OpenDocument& entry, bool askForName);
    void savePlacement();
    void showErrorLogWindow();
    // Shows a further window of a configuration (terminal, totals) in a fixed-size frame and
    // activates it; null (the view deleted) when the document is not open here.
    QMdiSubWindow* addFixedWindow(velquist::CTarn3Doc& doc, QWidget* view);
    void setIcons();

    AppServices& m_services;
    DocumentTemplates m_templates;
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_mainBar = nullptr;
    CEditBar* m_editBar = nullptr;
    QLabel* m_statePane = nullptr;
    QLabel* m_portPane = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_equationMenu = nullptr;
    QMenu* m_deviceMenu = nullptr;
    RemoteDisplayCommands* m_remoteDisplay = nullptr;
    QMenu* m_barMenu = nullptr;
    bool m_toolTips = true;
    bool m_color = true;
    bool m_closingAll = false;
    bool m_closePending = false;
    std::vector<std::unique_ptr<OpenDocument>> m_documents;
    QPointer<QMdiSubWindow> m_errorLogWindow;
    int m_errorLogObserver = 0;
    int m_cascadeIndex = 0;

    // Actions by role.
    std::map<Command, QAction*> m_commands;
    std::vector<QAction*> m_newActions;
    QAction *m_open = nullptr, *m_save = nullptr, *m_saveAs = nullptr, *m_close = nullptr, *m_exit = nullptr;
    QAction *m_newWindow = nullptr, *m_cascade = nullptr, *m_tileH = nullptr, *m_tileV = nullptr;
    QAction *m_documentOptions = nullptr, *m_toolbars = nullptr;
    QAction* m_thermCalc = nullptr;
    QAction* m_terminal = nullptr;
    QAction* m_totals = nullptr;
};
