/*
 * Runs the program's main window: an MDI area of document windows, the menus, two toolbars and the
 * status panes. Each open document lives in an OpenDocument entry holding its template row, its
 * observer id and its windows; addDocument and addWindow create these, and windowClosed drops a
 * document when its last view is destroyed, releasing the port of a configuration. Commands go
 * through runCommand to the CommandTarget of the active window, and updateCommandStates enables
 * and shows actions from that target's answers. Closing asks to save each modified document, and a
 * running transfer is cancelled before anything is torn down.
 */
#include "app/CMainFrame.h"

#include "app/AppIcon.h"
#include "app/CAboutDlg.h"
#include "app/CAppOptionsDlg.h"
#include "app/CEditBar.h"
#include "app/CProgressWnd.h"
#include "app/CTarn3Options.h"
#include "app/CToolDlg.h"
#include "app/FileDropHandler.h"
#include "app/HelpWindow.h"
#include "app/LockKeyPanes.h"
#include "app/ToolbarIcons.h"
#include "app/WebSite.h"
#include "app/WindowPlacement.h"
#include "calculator/CThermCalc.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "document/DocumentKinds.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsKeys.h"
#include "retrieval/CTotalsView.h"
#include "retrieval/DownloadErrorLog.h"
#include "retrieval/TotalsReader.h"
#include "retrieval/LogDownloadCommands.h"
#include "retrieval/RemoteDisplayCommands.h"
#include "text/Format.h"
#include "transfer/DeviceConnection.h"
#include "ui/Ui.h"
#include "views/CErrorLogView.h"
#include "terminal/CEmulatorView.h"
#include "views/CSplitterFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace keys = velquist::settings;

namespace {

// Set by the constructor and reset by the destructor of the same frame; Instance() returns it.
CMainFrame* g_instance = nullptr;

std::string toStd(const QString& s) { return s.toStdString(); }
QString toQ(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// One open document with its template and the windows that show it; the last window closed
// closes it.
struct CMainFrame::OpenDocument {
    // The template this document was made from; it gives the kind, the views and the configuration
    // lookup.
    const DocumentTemplate* row = nullptr;
    std::unique_ptr<velquist::CDocument> document;
    // Every MDI window on the document, totals and terminal windows included; the order gives the
    // ":1", ":2" numbers in titles.
    QList<QMdiSubWindow*> windows;
    // Id returned by AddObserver, needed to remove the observer before the document is freed.
    int observer = 0;
};

QString CMainFrame::StateText(int state)
{
    static const char* const kTexts[] = {" ? Comm ",       " Offline  ", " *READ ONLY* ",
                                         " *ONLINE/ARM* ", " *ONLINE* ", "Setup"};
    // Any state outside 0..5 gives three spaces, the same blank text the panes show when empty.
    return (state >= 0 && state <= 5) ? kTexts[state] : QString("   ");
}

CMainFrame::CMainFrame(AppServices& services, DocumentTemplates templates, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_templates(std::move(templates))
{
    // Instance() returns the frame built last.
    g_instance = this;
    setObjectName("MainFrame");
    setWindowTitle("Velquist");
    setWindowIcon(AppIcon::Icon());
    setProperty(HelpWindow::kContextProperty, kHelpContext);
    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setBackground(QColor(0x6d, 0x7b, 0x8d));
    setCentralWidget(m_mdi);

    // Both flags are read before anything is built, because setIcons and SetToolTipsShown below
    // use them.
    m_toolTips = keys::Get(m_services.settings, keys::kToolTips) != 0;
    m_color = keys::Get(m_services.settings, keys::kColorButtons) != 0;
    // The order matters: menus and bars take actions made in createActions, and createToolBars
    // looks up the View menu that createMenus creates.
    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    setIcons();
    SetToolTipsShown(m_toolTips);
    new FileDropHandler(this);
    // Initial size; RestorePlacement can replace it with the saved placement.
    resize(1100, 760);

    // Commands and panes follow the active window; each window and document tells of its own
    // changes (see addWindow and addDocument).
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] {
        UpdateStatusPanes();
        updateCommandStates();
    });

    // Every change of the error log opens or raises the log window while it has entries, then
    // refreshes the panes; the id is kept so the destructor can remove the observer.
    m_errorLogObserver = m_services.errorLog.AddObserver([this] {
        if (!m_services.errorLog.Entries().empty())
            showErrorLogWindow();
        UpdateStatusPanes();
    });
    // No window is open yet, so this disables every command that needs a target.
    updateCommandStates();
}

CMainFrame::~CMainFrame()
{
    m_services.errorLog.RemoveObserver(m_errorLogObserver);
    // The windows go before their documents: they still refer to them while being destroyed.
    m_closingAll = true;
    // findChildren, not subWindowList: a window closed a moment ago waits for its deferred
    // deletion and is no longer listed, yet its view still refers to its document.
    for (QMdiSubWindow* window : m_mdi->findChildren<QMdiSubWindow*>()) {
        // Disconnecting first keeps the views' destroyed signal from reaching windowClosed, so the
        // documents stay in m_documents until the loop below removes their observers and releases
        // their ports.
        disconnect(window, nullptr, this, nullptr);
        if (QWidget* view = window->widget()) {
            disconnect(view, nullptr, this, nullptr);
            // An empty listener keeps the view from calling back into a frame that is being
            // destroyed.
            if (auto* target = dynamic_cast<CommandTarget*>(view))
                target->SetCommandStatesListener({});
        }
        delete window;
    }
    // Each document loses its observer and, when it is a configuration, its port before clear()
    // frees it.
    for (auto& entry : m_documents) {
        entry->document->RemoveObserver(entry->observer);
        if (velquist::CTarn3Doc* config = configurationOf(*entry))
            velquist::DeviceConnection(*config, m_services.ports).ReleasePort();
    }
    m_documents.clear();
    // Only clears the pointer when it still points to this frame, so a newer frame keeps its
    // entry.
    if (g_instance == this)
        g_instance = nullptr;
}

CMainFrame* CMainFrame::Instance() { return g_instance; }

// Every command action is stored in m_commands, so updateCommandStates can enable it by Command,
// and its trigger goes through runCommand, which checks the active target again.
QAction* CMainFrame::addCommand(Command command, const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    m_commands[command] = action;
    return action;
}

void CMainFrame::createActions()
{
    // One New action per template; the lambda keeps a reference to the row inside m_templates, so
    // the rows must stay where they are for the frame's life.
    for (const DocumentTemplate& row : m_templates.Rows()) {
        auto* action = new QAction("&New " + row.NewFileText(), this);
        action->setStatusTip("Create a new " + row.NewFileText());
        connect(action, &QAction::triggered, this, [this, &row] { NewDocument(row); });
        m_newActions.push_back(action);
    }
    // Only the first template's action gets Ctrl+N; the tab text shows the key in the menu.
    if (!m_newActions.empty()) {
        m_newActions.front()->setShortcut(QKeySequence::New);
        m_newActions.front()->setText(m_newActions.front()->text() + "\tCtrl+N");
    }
    m_open = new QAction("&Open...\tCtrl+O", this);
    m_open->setShortcut(QKeySequence::Open);
    m_open->setStatusTip("Open an existing document");
    connect(m_open, &QAction::triggered, this, &CMainFrame::OnFileOpen);
    m_close = new QAction("&Close\tCtrl+W", this);
    // Two shortcuts close the active window; with no window active the action does nothing.
    m_close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    m_close->setStatusTip("Close the active window");
    connect(m_close, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* w = m_mdi->currentSubWindow())
            w->close();
    });
    m_save = new QAction("&Save\tCtrl+S", this);
    m_save->setShortcut(QKeySequence::Save);
    m_save->setStatusTip("Save the active document");
    connect(m_save, &QAction::triggered, this, &CMainFrame::OnFileSave);
    m_saveAs = new QAction("Save &As...\tCtrl+Shift+S", this);
    m_saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_saveAs->setStatusTip("Save the active document under a new name");
    connect(m_saveAs, &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
    QAction* exportCsv = addCommand(Command::FileExport, "&Export...");
    exportCsv->setStatusTip("Export the values of the active configuration as a CSV file");
    addCommand(Command::FilePrint, "&Print...\tCtrl+P", QKeySequence::Print);
    addCommand(Command::FilePrintPreview, "Print Pre&view");
    m_exit = new QAction("E&xit\tCtrl+Q", this);
    m_exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_exit->setStatusTip("Quit the program, asking to save changes");
    // Exit goes through close(), so closeEvent's save questions and transfer check apply to it
    // too.
    connect(m_exit, &QAction::triggered, this, &QWidget::close);

    addCommand(Command::EditCut, "Cu&t\tCtrl+X", QKeySequence::Cut);
    addCommand(Command::EditCopy, "&Copy\tCtrl+C", QKeySequence::Copy);
    addCommand(Command::EditPaste, "&Paste\tCtrl+V", QKeySequence::Paste);

    QAction* a = addCommand(Command::ReadSelection, "&Read &Selection \tF5", Qt::Key_F5);
    a->setToolTip("Read Selection");
    a->setStatusTip("Read the selected directory or section from the Tarnvale III");
    a = addCommand(Command::ReadAll, "Read &All \tF3", Qt::Key_F3);
    a->setToolTip("Read All");
    a->setStatusTip("Read every program code from the Tarnvale III");
    a = addCommand(Command::DumpSelection, "&Dump Selection \tAlt-F5", QKeySequence(Qt::ALT | Qt::Key_F5));
    a->setToolTip("Dump Selection");
    a->setStatusTip("Program the selected directory or section into the Tarnvale III");
    a = addCommand(Command::DumpAll, "Dump &All \tAlt-F3", QKeySequence(Qt::ALT | Qt::Key_F3));
    a->setToolTip("Dump All");
    a->setStatusTip("Program every program code into the Tarnvale III");
    a = addCommand(Command::CompareWith, "Co&mpare With...");
    a->setStatusTip("Compare the active configuration with another one, a file or the Tarnvale III");

    // The equation editor's commands; its list takes Insert, Delete and Enter itself.
    addCommand(Command::EquationInsert, "&Insert New...\tIns");
    addCommand(Command::EquationDelete, "&Delete\tDel");
    addCommand(Command::EquationEdit, "&Edit Equation Line...\tEnter");
    addCommand(Command::EquationMoveUp, "Move &Up");
    addCommand(Command::EquationMoveDown, "Move &Down");
    addCommand(Command::EquationRead, "&Read Equations from Tarnvale III");
    addCommand(Command::EquationDump, "&Dump Equations to Tarnvale III");
    addCommand(Command::EquationOptions, "&Options for this Equation Set...");
    // The report editor's; its grid takes Insert itself.
    addCommand(Command::ReportInsert, "&Insert New Item...\tIns");
    addCommand(Command::ReportEditItem, "&Edit Selected Item...");
    addCommand(Command::ReportRead, "&Read Report from Tarnvale III");
    addCommand(Command::ReportDump, "&Dump Report to Tarnvale III");
    addCommand(Command::ReportOptions, "&Options for Report...");

    // The driver database window's commands; its list takes Delete, Enter and Ctrl+F itself.
    a = addCommand(Command::DatabaseClear, "&Clear\tDel");
    a->setStatusTip("Delete the selected card");
    a = addCommand(Command::DatabaseFind, "&Find...\tCtrl+F");
    a->setStatusTip("Search the cards for a text");
    a = addCommand(Command::DatabaseImportCsv, "&Import Cards from CSV...");
    a->setStatusTip("Add the cards of a spreadsheet's CSV file (header row: ID Number, Field #1..#3, PIN)");

    // The translation window's commands; its list takes Enter itself. Ctrl+F is enabled only
    // over a translation window, so it never meets the configuration window's own Ctrl+F.
    addCommand(Command::TranslationFind, "&Find...\tCtrl+F", QKeySequence::Find);
    addCommand(Command::TranslationRead, "&Read all translation entries from Tarnvale III");
    addCommand(Command::TranslationDump, "&Dump translated text to Tarnvale III");
    addCommand(Command::TranslationOptions, "&Options for this Translation..");

    m_newWindow = new QAction("&New Window", this);
    m_newWindow->setStatusTip("Open another window for the active document");
    connect(m_newWindow, &QAction::triggered, this, &CMainFrame::NewWindow);
    m_cascade = new QAction("&Cascade", this);
    connect(m_cascade, &QAction::triggered, m_mdi, &QMdiArea::cascadeSubWindows);
    m_tileH = new QAction("Tile &Horizontally", this);
    // Each window gets the viewport height divided by the window count. For example, three windows
    // in a 600-pixel viewport get 200 pixels each at y = 0, 200 and 400; integer division can
    // leave a few pixels unused at the bottom.
    connect(m_tileH, &QAction::triggered, this, [this] {
        // Windows stacked one above the other, each the full width.
        const auto windows = m_mdi->subWindowList();
        if (windows.isEmpty())
            return;
        const int h = m_mdi->viewport()->height() / int(windows.size());
        int y = 0;
        for (QMdiSubWindow* w : windows) {
            // A maximised or minimised window is brought back to normal first, so it takes its
            // slot.
            w->showNormal();
            w->setGeometry(0, y, m_mdi->viewport()->width(), h);
            y += h;
        }
    });
    m_tileV = new QAction("Tile &Vertically", this);
    connect(m_tileV, &QAction::triggered, m_mdi, &QMdiArea::tileSubWindows);

    m_documentOptions = new QAction("&Options for this Tarnvale III...", this);
    connect(m_documentOptions, &QAction::triggered, this, &CMainFrame::OnOptionsDocument);
    m_toolbars = new QAction("&Toolbars...", this);
    connect(m_toolbars, &QAction::triggered, this, &CMainFrame::OnOptionsToolbars);

    // The prompt is the status-bar text and, after the line break, the tooltip.
    const QStringList prompt = QString(CThermCalc::kPrompt).split('\n');
    m_thermCalc = new QAction("&Thermal Expansion Calculator...", this);
    m_thermCalc->setObjectName("ThermCalcAction");
    // front() and back() are the same text when the prompt has no line break.
    m_thermCalc->setStatusTip(prompt.front());
    m_thermCalc->setToolTip(prompt.back());
    connect(m_thermCalc, &QAction::triggered, this, &CMainFrame::OnToolsThermCalc);

    m_terminal = new QAction("Terminal &Emulator", this);
    m_terminal->setObjectName("TerminalAction");
    m_terminal->setStatusTip("Type controller commands and run macros on the active configuration's line");
    connect(m_terminal, &QAction::triggered, this, &CMainFrame::OnToolsTerminal);
}

void CMainFrame::createMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    QMenu* newMenu = file->addMenu("&New");
    for (QAction* a : m_newActions)
        newMenu->addAction(a);
    file->addAction(m_open);
    file->addAction(m_close);
    file->addAction(m_save);
    file->addAction(m_saveAs);
    file->addAction(m_commands[Command::FileExport]);
    file->addSeparator();
    file->addAction(m_commands[Command::FilePrint]);
    file->addAction(m_commands[Command::FilePrintPreview]);
    file->addSeparator();
    // Filled from the settings now and rebuilt by addRecentFile after each open or save.
    m_recentMenu = file->addMenu("Recent &Files");
    updateRecentFiles();
    file->addSeparator();
    file->addAction(m_exit);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addAction(m_commands[Command::EditCut]);
    edit->addAction(m_commands[Command::EditCopy]);
    edit->addAction(m_commands[Command::EditPaste]);
    edit->addSeparator();
    edit->addAction(m_commands[Command::ReadSelection]);
    edit->addAction(m_commands[Command::ReadAll]);
    edit->addAction(m_commands[Command::DumpSelection]);
    edit->addAction(m_commands[Command::DumpAll]);
    edit->addSeparator();
    edit->addAction(m_commands[Command::CompareWith]);

    // The equation set's transfers (shown over its window) stand beside the configuration's:
    // in the Equations menu their "&D" and "&R" would clash with Delete and Move Down.
    edit->addAction(m_commands[Command::EquationRead]);
    edit->addAction(m_commands[Command::EquationDump]);
    // The same for a report's, shown over its window.
    edit->addAction(m_commands[Command::ReportInsert]);
    edit->addAction(m_commands[Command::ReportEditItem]);
    edit->addAction(m_commands[Command::ReportRead]);
    edit->addAction(m_commands[Command::ReportDump]);
    // The driver database's, shown over its window.
    for (Command c : {Command::DatabaseClear, Command::DatabaseFind, Command::DatabaseImportCsv})
        edit->addAction(m_commands[c]);
    // The translation's find and transfers, shown over its window.
    edit->addAction(m_commands[Command::TranslationFind]);
    edit->addAction(m_commands[Command::TranslationRead]);
    edit->addAction(m_commands[Command::TranslationDump]);

    // Shown while an equation set's window is active.
    m_equationMenu = menuBar()->addMenu("E&quations");
    m_equationMenu->setObjectName("EquationMenu");
    for (Command c : {Command::EquationInsert, Command::EquationDelete, Command::EquationEdit, Command::EquationMoveUp,
                      Command::EquationMoveDown})
        m_equationMenu->addAction(m_commands[c]);

    QMenu* view = menuBar()->addMenu("&View");
    // createToolBars finds this menu by its object name to add the bar toggles.
    view->setObjectName("ViewMenu");

    // The active configuration's device commands (totals, logs, the remote display): each
    // works on the line of the configuration document of the active window.
    m_deviceMenu = menuBar()->addMenu("&Device");
    m_deviceMenu->setObjectName("DeviceMenu");
    // Enabled by updateCommandStates only while the active window belongs to a configuration.
    m_totals = m_deviceMenu->addAction("View/Print nonresettable totals", this, &CMainFrame::OnDeviceTotals);
    LogDownloadCommands::AddTo(*m_deviceMenu, *this);
    m_remoteDisplay = new RemoteDisplayCommands(*this, m_services, *m_deviceMenu);

    QMenu* options = menuBar()->addMenu("&Options");
    options->addAction(m_documentOptions);
    options->addAction(m_commands[Command::EquationOptions]);
    options->addAction(m_commands[Command::ReportOptions]);
    options->addAction(m_commands[Command::TranslationOptions]);
    options->addAction("General...", this, &CMainFrame::OnOptionsGeneral);
    options->addAction(m_toolbars);

    QMenu* tools = menuBar()->addMenu("&Tools");
    tools->setObjectName("ToolsMenu");
    tools->addAction(m_thermCalc);
    tools->addAction(m_terminal);

    m_windowMenu = menuBar()->addMenu("&Window");
    // The menu is rebuilt each time it opens: the fixed window commands, a separator when windows
    // exist, then one numbered, checkable entry per window with the current one checked.
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] {
        m_windowMenu->clear();
        m_windowMenu->addAction(m_newWindow);
        m_windowMenu->addAction(m_cascade);
        m_windowMenu->addAction(m_tileH);
        m_windowMenu->addAction(m_tileV);
        const auto windows = m_mdi->subWindowList();
        if (!windows.isEmpty())
            m_windowMenu->addSeparator();
        int n = 1;
        for (QMdiSubWindow* w : windows) {
            QString title = w->windowTitle();
            // "[*]" becomes "*" when the window is modified and disappears otherwise, so the
            // second window, a modified "Loss.T3X[*]", is listed as "&2 Loss.T3X*".
            title.replace("[*]", w->isWindowModified() ? "*" : "");
            QAction* a = m_windowMenu->addAction(QString("&%1 %2").arg(n++).arg(title));
            a->setCheckable(true);
            a->setChecked(w == m_mdi->currentSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
        }
    });
    // The window commands are in the menu before its first showing (their shortcuts too).
    for (QAction* a : {m_newWindow, m_cascade, m_tileH, m_tileV})
        m_windowMenu->addAction(a);

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("&Contents", this, [this] { m_services.showHelp(0); });
    help->addAction("&Index", this, [this] { m_services.showHelp(HelpWindow::kIndexContext); });
    QAction* contextHelp = help->addAction("&Help on the Active Window\tF1", this, [this] {
        // Context help follows the focused widget and falls back to the frame, whose context the
        // constructor set.
        m_services.showHelp(HelpWindow::ContextOf(QApplication::focusWidget() ? QApplication::focusWidget() : this));
    });
    contextHelp->setShortcut(Qt::Key_F1);
    help->addSeparator();
    QAction* web =
        help->addAction("Velquist on the &Web", this, [this] { WebSite::Open(m_services.settings, m_services.ui); });
    web->setStatusTip("Open the Velquist pages on the web in the default browser");
    help->addSeparator();
    help->addAction("&About Velquist...", this, &CMainFrame::OnAppAbout);
}

void CMainFrame::createToolBars()
{
    m_mainBar = addToolBar("Standard");
    m_mainBar->setObjectName("StandardBar");
    if (!m_newActions.empty())
        m_mainBar->addAction(m_newActions.front());
    m_mainBar->addAction(m_open);
    m_mainBar->addAction(m_save);
    m_mainBar->addSeparator();
    m_mainBar->addAction(m_commands[Command::EditCut]);
    m_mainBar->addAction(m_commands[Command::EditCopy]);
    m_mainBar->addAction(m_commands[Command::EditPaste]);

    // The edit bar gets the same actions as the Edit menu, so the buttons and the menu items share
    // their enabled state.
    m_editBar = new CEditBar(m_commands[Command::ReadSelection], m_commands[Command::ReadAll],
                             m_commands[Command::DumpSelection], m_commands[Command::DumpAll], m_newWindow,
                             {m_cascade, m_tileH, m_tileV}, this);
    addToolBar(Qt::TopToolBarArea, m_editBar);

    // The frame filters both bars' events so that eventFilter can drop tooltips and status tips
    // when they are off.
    for (QToolBar* bar : {m_mainBar, static_cast<QToolBar*>(m_editBar)}) {
        bar->setIconSize(QSize(24, 24));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->installEventFilter(this);
    }
    // Relies on createMenus having made a menu with this object name; createMenus must run first.
    QMenu* view = menuBar()->findChild<QMenu*>("ViewMenu");
    view->addAction(m_mainBar->toggleViewAction());
    view->addAction(m_editBar->toggleViewAction());
    QAction* status = view->addAction("&Status Bar");
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    // The bars' own right-click menu: which bars show, and their settings.
    m_barMenu = new QMenu(this);
    m_barMenu->setObjectName("BarMenu");
    m_barMenu->addAction(m_mainBar->toggleViewAction());
    m_barMenu->addAction(m_editBar->toggleViewAction());
    m_barMenu->addSeparator();
    m_barMenu->addAction(m_toolbars);
}

QMenu* CMainFrame::createPopupMenu()
{
    // QMainWindow deletes the menu it gets after showing it; the frame keeps its own.
    auto* menu = new QMenu(this);
    menu->setObjectName("BarMenu");
    // The entries are the shared toggle and Toolbars actions, which belong to other objects, so
    // deleting this menu leaves them in place.
    menu->addActions(m_barMenu->actions());
    return menu;
}

void CMainFrame::createStatusBar()
{
    m_statePane = new QLabel("   ", this);
    m_portPane = new QLabel("   ", this);
    const QFontMetrics fm(font());
    // Each pane is sized for its longest expected text plus a 12-pixel margin.
    m_statePane->setMinimumWidth(fm.horizontalAdvance("Line:  0 Column:  0") + 12);
    m_portPane->setMinimumWidth(fm.horizontalAdvance("Com1: 19200,N,8,1 ") + 12);
    for (QLabel* pane : {m_statePane, m_portPane}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(pane);
    }
    new LockKeyPanes(statusBar());
    // The message fills the left part of the bar; the two panes stay to the right as permanent
    // widgets.
    statusBar()->showMessage("Ready");
}

void CMainFrame::setIcons()
{
    // Action and icon kind pairs; a null action, when no template gives a New action, is skipped
    // below.
    const std::pair<QAction*, ToolbarIcons::Kind> icons[] = {
        {m_newActions.empty() ? nullptr : m_newActions.front(), ToolbarIcons::New},
        {m_open, ToolbarIcons::Open},
        {m_save, ToolbarIcons::Save},
        {m_commands[Command::EditCut], ToolbarIcons::Cut},
        {m_commands[Command::EditCopy], ToolbarIcons::Copy},
        {m_commands[Command::EditPaste], ToolbarIcons::Paste},
        {m_commands[Command::ReadSelection], ToolbarIcons::ReadSelection},
        {m_commands[Command::ReadAll], ToolbarIcons::ReadAll},
        {m_commands[Command::DumpSelection], ToolbarIcons::DumpSelection},
        {m_commands[Command::DumpAll], ToolbarIcons::DumpAll},
        {m_newWindow, ToolbarIcons::NewWindow},
        {m_cascade, ToolbarIcons::Cascade},
        {m_tileH, ToolbarIcons::TileHorizontally},
        {m_tileV, ToolbarIcons::TileVertically},
    };
    // Icons are picked by kind and the colour flag, so a change of m_color only needs this loop to
    // run again.
    for (auto [action, kind] : icons)
        if (action)
            action->setIcon(ToolbarIcons::Icon(kind, m_color));
}

void CMainFrame::SetColorButtons(bool on)
{
    m_color = on;
    setIcons();
}

void CMainFrame::SetToolTipsShown(bool on)
{
    m_toolTips = on;
    // Sets the attribute on every widget under each bar; when tooltips are off, eventFilter is
    // what swallows them.
    for (QToolBar* bar : {m_mainBar, static_cast<QToolBar*>(m_editBar)})
        for (QWidget* w : bar->findChildren<QWidget*>())
            w->setAttribute(Qt::WA_AlwaysShowToolTips, on);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Matches the bars and their direct children, such as their buttons, which RestorePlacement
    // gives the filter.
    const bool onBar = watched == m_mainBar || watched == m_editBar ||
                       (watched->parent() && (watched->parent() == m_mainBar || watched->parent() == m_editBar));
    if (onBar && !m_toolTips && (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip))
        return true; // tooltips and fly-by prompts off on both bars
    // Close events come from the MDI windows that addWindow and addFixedWindow gave this filter; a
    // refused close keeps the window open, and that happens only when it is a document's last
    // window and the save question is cancelled or its save fails.
    if (event->type() == QEvent::Close) {
        if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) {
            if (!mayCloseWindow(window)) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::RestorePlacement()
{
    // Parse gives nothing for an absent or unreadable setting, and the size from the constructor
    // stays.
    const auto placement = WindowPlacement::Parse(toQ(keys::Get(m_services.settings, keys::kWindowPos)));
    if (placement) {
        if (placement->normal.isValid()) {
            // A placement from another screen layout is brought back onto this one.
            QScreen* screen = QGuiApplication::screenAt(placement->normal.center());
            if (!screen)
                screen = QGuiApplication::primaryScreen();
            // FitInto brings the saved rectangle into the available area of the screen under its
            // centre, or of the primary screen.
            setGeometry(screen ? WindowPlacement::FitInto(placement->normal, screen->availableGeometry())
                               : placement->normal);
        }
        if (placement->maximized())
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    const std::string state = keys::Get(m_services.settings, keys::kBarState);
    // The bar layout is stored as base64 of saveState; with no setting the bars stay where
    // createToolBars put them.
    if (!state.empty())
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
    // Buttons added after a restore need the tooltip rule too.
    for (QToolBar* bar : {m_mainBar, static_cast<QToolBar*>(m_editBar)})
        for (QWidget* w : bar->findChildren<QWidget*>())
            w->installEventFilter(this);
}

void CMainFrame::savePlacement()
{
    WindowPlacement p;
    const bool maximized = isMaximized();
    p.flags = maximized ? WindowPlacement::kRestoreToMaximized : 0;
    p.showState = maximized ? WindowPlacement::kShowMaximized : WindowPlacement::kShowNormal;
    // normalGeometry keeps the restored size of a maximised window, with the maximised flag saved
    // beside it.
    p.normal = normalGeometry();
    // One save of the settings file for the four values.
    m_services.settings.WriteStrings({
        {keys::kBarState.section, keys::kBarState.key, saveState().toBase64().toStdString()},
        {keys::kColorButtons.section, keys::kColorButtons.key, m_color ? "1" : "0"},
        {keys::kToolTips.section, keys::kToolTips.key, m_toolTips ? "1" : "0"},
        {keys::kWindowPos.section, keys::kWindowPos.key, toStd(p.Format())},
    });
}

void CMainFrame::RequestClose()
{
    if (CProgressWnd* running = CProgressWnd::Running()) {
        // A transfer is under way: it is cancelled as its Cancel button would, and the
        // program closes once it has stopped.
        if (!m_closePending) {
            m_closePending = true;
            connect(running, &QObject::destroyed, this,
                    [this] { QTimer::singleShot(0, this, &CMainFrame::RequestClose); });
        }
        // Rejecting the progress window cancels the transfer; the close happens later through the
        // destroyed connection.
        running->reject();
        return;
    }
    m_closePending = false;
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Ignored first, so each early return keeps the program open; only the last line accepts.
    event->ignore();
    if (CProgressWnd::Running()) {
        RequestClose(); // never tear windows down under a running transfer
        return;
    }
    // Cancel on any document's question keeps every window open.
    if (!askToSaveAll())
        return;
    // With m_closingAll set, mayCloseWindow lets each window go without a second question, because
    // askToSaveAll has already asked.
    m_closingAll = true;
    m_mdi->closeAllSubWindows();
    m_closingAll = false;
    // Placement is saved after the windows have closed and before the frame goes.
    savePlacement();
    event->accept();
}

// --- Documents ---------------------------------------------------------------------------

CMainFrame::OpenDocument* CMainFrame::entryOf(const velquist::CDocument* doc) const
{
    // Linear search; null when the document is not open in this frame.
    for (const auto& e : m_documents)
        if (e->document.get() == doc)
            return e.get();
    return nullptr;
}

CMainFrame::OpenDocument* CMainFrame::entryOfWindow(const QMdiSubWindow* window) const
{
    for (const auto& e : m_documents)
        if (e->windows.contains(const_cast<QMdiSubWindow*>(window)))
            return e.get();
    return nullptr;
}

velquist::CTarn3Doc* CMainFrame::configurationOf(const OpenDocument& entry) const
{
    // The template decides: null for kinds of document that are not configurations.
    return entry.row->configuration(*entry.document);
}

CMainFrame::OpenDocument& CMainFrame::addDocument(const DocumentTemplate& row, std::unique_ptr<velquist::CDocument> doc)
{
    auto entry = std::make_unique<OpenDocument>();
    entry->row = &row;
    entry->document = std::move(doc);
    OpenDocument& added = *entry;
    // Titles, panes and command states follow the document's changes.
    added.observer = added.document->AddObserver([this, &added](int) {
        updateTitles(added);
        UpdateStatusPanes();
        updateCommandStates();
    });
    m_documents.push_back(std::move(entry));
    // Every document gets its first window as soon as it is added.
    addWindow(added);
    return added;
}

QMdiSubWindow* CMainFrame::addWindow(OpenDocument& entry)
{
    QWidget* view = entry.row->createView(*entry.document, m_services);
    // The view's size before it goes into a subwindow is taken as its preferred size for
    // placeNewWindow.
    const QSize preferred = view->size();
    QMdiSubWindow* window = m_mdi->addSubWindow(view);
    // Closing the window destroys it and its view, and the view's destroyed signal leads to
    // windowClosed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    entry.windows.append(window);
    // The view's destroyed signal, not the window's: QWidget emits destroyed before it deletes
    // its children, so on the window's signal the document would go while the view still
    // used it in its own destructor.
    connect(view, &QObject::destroyed, this, [this, window] { windowClosed(window); });
    if (auto* frame = qobject_cast<CSplitterFrame*>(view))
        frame->openConfigurations = [this] { return ConfigurationDocuments(); };
    if (auto* target = dynamic_cast<CommandTarget*>(view)) {
        // Views report changes of their commands, but only the active window's report refreshes
        // the actions.
        target->SetCommandStatesListener([this, window] {
            if (window == m_mdi->currentSubWindow())
                updateCommandStates();
        });
    }
    updateTitles(entry);
    placeNewWindow(window, preferred);
    window->show();
    m_mdi->setActiveSubWindow(window);
    updateCommandStates();
    return window;
}

void CMainFrame::placeNewWindow(QMdiSubWindow* window, QSize preferred)
{
    const QSize area = m_mdi->viewport()->size();
    // A viewport under 100 pixels in either direction gives the preferred size with no cascade
    // step.
    if (area.width() < 100 || area.height() < 100) {
        window->resize(preferred);
        return;
    }
    // At most 80 % of the area, so that the next windows can step down beside it.
    const QSize size = preferred.boundedTo(area * 0.8).expandedTo(QSize(200, 120));
    // Each cascade step is the title bar height, at least 20 pixels.
    const int step = std::max(20, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    QPoint pos(m_cascadeIndex * step, m_cascadeIndex * step);
    // When the next step would push the window past the area, the cascade starts again in the
    // top-left corner.
    if (pos.x() + size.width() > area.width() || pos.y() + size.height() > area.height()) {
        m_cascadeIndex = 0;
        pos = QPoint(0, 0);
    }
    // The index keeps growing across windows until a window would no longer fit.
    ++m_cascadeIndex;
    window->setGeometry(QRect(pos, size));
}

void CMainFrame::updateTitles(OpenDocument& entry)
{
    // "Loss.T3X", or "Loss.T3X:1", "Loss.T3X:2" while several windows show it; the mark of
    // a modified document follows the platform's habit.
    const QString title = toQ(entry.document->Title());
    const bool numbered = entry.windows.size() > 1;
    // The number is the window's index plus one, so the second of two windows on "Loss.T3X" reads
    // "Loss.T3X:2".
    for (qsizetype i = 0; i < entry.windows.size(); ++i) {
        QWidget* view = entry.windows[i]->widget();
        if (!view)
            continue;
        // Terminal and totals windows get a fixed prefix or suffix and no number or modified mark.
        if (qobject_cast<CEmulatorView*>(view)) {
            view->setWindowTitle(CEmulatorView::kTitlePrefix + title);
            continue;
        }
        if (qobject_cast<CTotalsView*>(view)) {
            view->setWindowTitle(title + CTotalsView::kTitleSuffix);
            continue;
        }
        // "[*]" is where Qt shows the modified mark once setWindowModified(true) is set.
        view->setWindowTitle((numbered ? QString("%1:%2").arg(title).arg(i + 1) : title) + "[*]");
        view->setWindowModified(entry.document->IsModified());
    }
}

velquist::CDocument* CMainFrame::NewDocument(const DocumentTemplate& row)
{
    return AddNewDocument(row, row.create(m_services));
}

velquist::CDocument* CMainFrame::AddNewDocument(const DocumentTemplate& row, std::unique_ptr<velquist::CDocument> doc)
{
    // A template that fails to create a document gives nullptr and no window.
    if (!doc)
        return nullptr;
    // NEW_1, NEW_2, ...: the lowest number no open document of the kind has.
    int n = 1;
    // A number counts as taken when any open document has that title. For example, with NEW_1 and
    // NEW_3 open, taken(1) is true and taken(2) is false, so the new title is NEW_2.
    auto taken = [&](int k) {
        const std::string title = toStd(row.TitleBase()) + std::to_string(k);
        return std::any_of(m_documents.begin(), m_documents.end(),
                           [&](const auto& e) { return e->document->Title() == title; });
    };
    while (taken(n))
        ++n;
    doc->SetTitle(toStd(row.TitleBase()) + std::to_string(n));
    // prepareNew is optional per template and runs before the document gets its first window.
    if (row.prepareNew)
        row.prepareNew(*doc, m_services, this);
    return addDocument(row, std::move(doc)).document.get();
}

bool CMainFrame::OpenFile(const QString& path)
{
    const QFileInfo info(path);
    // A file already open in a window is only activated; paths are compared through QFileInfo, not
    // as strings.
    for (const auto& e : m_documents) {
        if (!e->document->PathName().empty() && QFileInfo(toQ(e->document->PathName().string())) == info &&
            !e->windows.isEmpty()) {
            m_mdi->setActiveSubWindow(e->windows.front());
            return true;
        }
    }
    // The template is chosen from the path; with none the person is told and nothing opens.
    const DocumentTemplate* row = m_templates.ForPath(path);
    if (!row) {
        m_services.ui.MessageBox(toStd("Velquist cannot open this kind of file:\n" + path));
        return false;
    }
    // The wait cursor lasts until the function returns, over the load and the first window.
    velquist::WaitCursor wait(m_services.ui);
    std::unique_ptr<velquist::CDocument> doc = row->create(m_services);
    if (!doc)
        return false;
    std::string error;
    // A failed load shows the document's own error text and drops the document.
    if (!doc->LoadFile(toStd(info.absoluteFilePath()), error)) {
        m_services.ui.MessageBox(error, velquist::MsgButtons::Ok, velquist::MsgIcon::Error);
        return false;
    }
    // The first window of a configuration looks for its controller: the person sees why
    // the program waits.
    const velquist::CTarn3Doc* config = row->configuration(*doc);
    // Only a configuration with a port other than 0 shows the search message.
    const bool identifies = config && config->Port() != 0;
    if (identifies)
        m_services.ui.SetStatusText(velquist::Format("Looking for the Tarnvale III on Com%d...", config->Port()));
    // The first window is built inside addDocument, so the status text frames that step.
    addDocument(*row, std::move(doc));
    if (identifies)
        m_services.ui.SetStatusText("Ready");
    // Only files that loaded join the recent list, by absolute path.
    addRecentFile(info.absoluteFilePath());
    return true;
}

void CMainFrame::NewWindow()
{
    QMdiSubWindow* active = m_mdi->currentSubWindow();
    // New Window needs an active window that belongs to a document entry.
    if (OpenDocument* entry = active ? entryOfWindow(active) : nullptr)
        addWindow(*entry);
}

std::vector<velquist::CTarn3Doc*> CMainFrame::ConfigurationDocuments() const
{
    // Used for splitter frames, the transfer chooser and refreshing views after the general
    // options.
    std::vector<velquist::CTarn3Doc*> docs;
    for (const auto& e : m_documents)
        if (velquist::CTarn3Doc* doc = configurationOf(*e))
            docs.push_back(doc);
    return docs;
}

velquist::CDocument* CMainFrame::DocumentOf(const QMdiSubWindow* window) const
{
    OpenDocument* entry = window ? entryOfWindow(window) : nullptr;
    return entry ? entry->document.get() : nullptr;
}

velquist::CDocument* CMainFrame::ActiveDocument() const { return DocumentOf(m_mdi->currentSubWindow()); }

bool CMainFrame::askToSave(OpenDocument& entry)
{
    // An unmodified document closes without a question.
    if (!entry.document->IsModified())
        return true;
    const auto answer =
        m_services.ui.MessageBox(velquist::Format("Save changes to %s?", entry.document->Title().c_str()),
                                 velquist::MsgButtons::YesNoCancel, velquist::MsgIcon::Question);
    // Cancel stops the close; Yes saves and stops the close when the save fails or is cancelled;
    // No lets the changes go.
    if (answer == velquist::MsgResult::Cancel)
        return false;
    if (answer == velquist::MsgResult::Yes)
        return saveDocument(entry, false);
    return true;
}

bool CMainFrame::askToSaveAll()
{
    // Stops at the first refusal, so later documents are not asked.
    for (const auto& entry : m_documents)
        if (!askToSave(*entry))
            return false;
    return true;
}

bool CMainFrame::mayCloseWindow(QMdiSubWindow* window)
{
    if (m_closingAll)
        return true; // every document has had its question
    OpenDocument* entry = entryOfWindow(window);
    // Windows in no entry, and any but the last window of a document, close without a question.
    if (!entry || entry->windows.size() > 1)
        return true;
    return askToSave(*entry);
}

void CMainFrame::windowClosed(QMdiSubWindow* window)
{
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
        OpenDocument& entry = **it;
        // removeOne is false for entries that do not hold the window, so the loop moves on to the
        // next entry.
        if (!entry.windows.removeOne(window))
            continue;
        // Remaining windows get new titles; closing one of two windows on "X" leaves the other
        // titled "X".
        if (!entry.windows.isEmpty()) {
            updateTitles(entry);
            break;
        }
        // The last window: the document goes, and with it its hold on the port.
        entry.document->RemoveObserver(entry.observer);
        if (velquist::CTarn3Doc* config = configurationOf(entry))
            velquist::DeviceConnection(*config, m_services.ports).ReleasePort();
        // Erasing the entry frees the document through its unique_ptr.
        m_documents.erase(it);
        break;
    }
    // Runs also when no entry held the window.
    updateCommandStates();
    UpdateStatusPanes();
}

bool CMainFrame::saveDocument(OpenDocument& entry, bool askForName)
{
    velquist::CDocument& doc = *entry.document;
    const velquist::DocumentKind& kind = *entry.row->kind;
    std::filesystem::path path = doc.PathName();
    // A document never saved has no path, so Save acts as Save As.
    if (askForName || path.empty()) {
        // The suggested name is the title plus the kind's extension for a new document, otherwise
        // the current path.
        const std::string name = path.empty() ? doc.Title() + std::string(kind.extension) : path.string();
        const auto chosen = m_services.ui.ChooseSaveFile("Save As", name, kind.Filter());
        if (!chosen)
            return false;
        // The chosen name is passed through WithExtension before saving.
        path = kind.WithExtension(*chosen);
    }
    std::string error;
    if (!doc.SaveFile(path, error)) {
        m_services.ui.MessageBox(error, velquist::MsgButtons::Ok, velquist::MsgIcon::Error);
        return false;
    }
    // After a configuration is saved, its connection gets EndProgrammingAfterSave.
    if (velquist::CTarn3Doc* config = configurationOf(entry))
        velquist::DeviceConnection(*config, m_services.ports).EndProgrammingAfterSave();
    updateTitles(entry);
    // A saved file moves to the top of the recent list, under its possibly new path.
    addRecentFile(toQ(path.string()));
    UpdateStatusPanes();
    return true;
}

void CMainFrame::OnFileOpen()
{
    if (const auto path = m_services.ui.ChooseOpenFile("Open", "", toStd(m_templates.OpenFilter())))
        OpenFile(toQ(path->string()));
}

void CMainFrame::OnFileSave()
{
    if (OpenDocument* entry = m_mdi->currentSubWindow() ? entryOfWindow(m_mdi->currentSubWindow()) : nullptr)
        saveDocument(*entry, false);
}

void CMainFrame::OnFileSaveAs()
{
    if (OpenDocument* entry = m_mdi->currentSubWindow() ? entryOfWindow(m_mdi->currentSubWindow()) : nullptr)
        saveDocument(*entry, true);
}

void CMainFrame::updateRecentFiles()
{
    m_recentMenu->clear();
    // kRecentFileCount sets how many numbered slots are read, counting from 1.
    const int count = keys::Get(m_services.settings, keys::kRecentFileCount);
    int shown = 0;
    for (int i = 1; i <= count; ++i) {
        const QString path = toQ(keys::Get(m_services.settings, keys::kRecentFile, i));
        // Only files of a kind the program opens.
        if (path.isEmpty() || !m_templates.ForPath(path))
            continue;
        // Menu numbers count only the entries shown, so skipped slots leave no gaps.
        QAction* a = m_recentMenu->addAction(QString("&%1 %2").arg(++shown).arg(path));
        connect(a, &QAction::triggered, this, [this, path] { OpenFile(path); });
    }
    m_recentMenu->setEnabled(shown > 0);
}

void CMainFrame::addRecentFile(const QString& path)
{
    const int count = keys::Get(m_services.settings, keys::kRecentFileCount);
    // The new path goes first and any earlier copy is dropped, moving it to the top: with 4 slots
    // holding A, B, C, D, opening C gives C, A, B, D.
    QStringList files{path};
    for (int i = 1; i <= count; ++i) {
        const QString f = toQ(keys::Get(m_services.settings, keys::kRecentFile, i));
        if (!f.isEmpty() && f != path)
            files << f;
    }
    // The whole list in one save of the settings file.
    std::vector<velquist::ProfileFile::Setting> list;
    // Exactly count slots are written: the oldest falls off when the list is full, and unused
    // slots are written empty.
    for (int i = 0; i < count; ++i)
        list.push_back({keys::kRecentFile.section, keys::kRecentFile.Key(i + 1),
                        i < files.size() ? toStd(files[i]) : std::string()});
    m_services.settings.WriteStrings(list);
    updateRecentFiles();
}

// --- Commands on the active window -----------------------------------------------------------

CommandTarget* CMainFrame::activeTarget() const
{
    QMdiSubWindow* active = m_mdi->currentSubWindow();
    // Null when no window is active or its view is not a CommandTarget.
    return active ? dynamic_cast<CommandTarget*>(active->widget()) : nullptr;
}

void CMainFrame::runCommand(Command command)
{
    // The state is asked afresh: a shortcut can arrive before a pending state update.
    CommandTarget* target = activeTarget();
    if (!target || !target->CanRun(command))
        return;
    target->Run(command);
    // A command can change the connection state and what can run next, so both are refreshed.
    UpdateStatusPanes();
    updateCommandStates();
}

void CMainFrame::updateCommandStates()
{
    CommandTarget* target = activeTarget();
    // With no target, every command action is disabled.
    for (auto [command, action] : m_commands)
        action->setEnabled(target && target->CanRun(command));
    OpenDocument* entry = m_mdi->currentSubWindow() ? entryOfWindow(m_mdi->currentSubWindow()) : nullptr;
    for (QAction* a : {m_save, m_saveAs})
        a->setEnabled(entry != nullptr);
    m_close->setEnabled(m_mdi->currentSubWindow() != nullptr);
    // New Window is offered for document windows unless their view refuses another window.
    m_newWindow->setEnabled(entry != nullptr && (!target || target->AllowsNewWindow()));
    // Document options and totals need the active window's document to be a configuration.
    m_documentOptions->setEnabled(entry && configurationOf(*entry));
    m_totals->setEnabled(entry && configurationOf(*entry));
    // A kind's own menu and options show only over its window (insertion always runs there).
    const bool equations = target && target->CanRun(Command::EquationInsert);
    // The Equations menu is shown or hidden whole, by its menu action.
    m_equationMenu->menuAction()->setVisible(equations);
    for (Command c : {Command::EquationOptions, Command::EquationRead, Command::EquationDump})
        m_commands[c]->setVisible(equations);
    const bool reports = target && target->CanRun(Command::ReportInsert);
    for (Command c : {Command::ReportInsert, Command::ReportEditItem, Command::ReportRead, Command::ReportDump,
                      Command::ReportOptions})
        m_commands[c]->setVisible(reports);
    const bool database = target && target->CanRun(Command::DatabaseFind);
    for (Command c : {Command::DatabaseClear, Command::DatabaseFind, Command::DatabaseImportCsv})
        m_commands[c]->setVisible(database);
    const bool translations = target && target->CanRun(Command::TranslationOptions);
    for (Command c :
         {Command::TranslationFind, Command::TranslationRead, Command::TranslationDump, Command::TranslationOptions})
        m_commands[c]->setVisible(translations);
}

QString CMainFrame::connectionStateText() const { return m_statePane->text(); }
QString CMainFrame::portText() const { return m_portPane->text(); }

void CMainFrame::UpdateStatusPanes()
{
    QMdiSubWindow* active = m_mdi->currentSubWindow();
    OpenDocument* entry = active ? entryOfWindow(active) : nullptr;
    velquist::CTarn3Doc* config = entry ? configurationOf(*entry) : nullptr;
    // The error log window is in no entry; its configuration is found by matching the log's
    // document against the open configurations.
    if (!entry && active && active == m_errorLogWindow) {
        // The log shows the line of the configuration it belongs to.
        for (velquist::CTarn3Doc* doc : ConfigurationDocuments())
            if (doc == m_services.errorLog.Document())
                config = doc;
    }
    // Neither a document nor a log configuration: both panes go blank.
    if (!config && !entry) {
        m_statePane->setText("   ");
        m_portPane->setText("   ");
        return;
    }
    // A document that is not a configuration blanks only the state pane; the port pane keeps its
    // text.
    if (!config) {
        m_statePane->setText("   ");
        return;
    }
    m_statePane->setText(StateText(config->ConnectionState()));
    velquist::ComProtocol* port = m_services.ports.GetPort(config->Port());
    // Port status shows only while the configuration holds its port.
    m_portPane->setText(port && config->PortHeld() ? toQ(port->GetStatusText()) : QString("   "));
}

// --- Transfers of other documents ------------------------------------------------------------

QString CMainFrame::ChooserLine(const velquist::CTarn3Doc& doc)
{
    // The title is cut by characters (a byte cut could split one).
    return QString::fromStdString(velquist::TargetChooser::ChooserLine(doc));
}

velquist::TargetChooser CMainFrame::TransferChooser() const
{
    // Built fresh on each call from the configurations open at that moment.
    return velquist::TargetChooser(ConfigurationDocuments(), m_services.ports, m_services.ui);
}

velquist::TransferTarget CMainFrame::GetTransferPort(velquist::CTarn3Doc* doc, bool needFullAccess)
{
    // With no document given the person chooses one; cancelling gives an empty target.
    if (!doc)
        doc = ChooseConfiguration();
    if (!doc)
        return {};
    return velquist::TransferTarget::GetTransferPort(*doc, m_services.ports, needFullAccess);
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dlg(this);
    dlg.exec();
}

velquist::CTarn3Doc* CMainFrame::ChooseConfiguration() { return TransferChooser().ChooseConfiguration(); }

void CMainFrame::OnOptionsGeneral()
{
    CAppOptionsDlg dlg(m_services.settings, this);
    // The dialog's help requests go to the same help service as the Help menu.
    connect(&dlg, &CAppOptionsDlg::helpRequested, this, [this](int context) { m_services.showHelp(context); });
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Every view of every configuration shows the new settings.
    for (velquist::CTarn3Doc* doc : ConfigurationDocuments())
        doc->UpdateAllViews();
}

void CMainFrame::OnOptionsToolbars()
{
    // The dialog starts from the current bar visibility and flags; each chosen value is applied
    // only on OK.
    CToolDlg::Settings current{m_mainBar->isVisible(), m_editBar->isVisible(), m_toolTips, m_color};
    CToolDlg dlg(current, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const CToolDlg::Settings chosen = dlg.CurrentSettings();
    m_mainBar->setVisible(chosen.mainBar);
    m_editBar->setVisible(chosen.editBar);
    SetToolTipsShown(chosen.toolTips);
    SetColorButtons(chosen.color);
}

void CMainFrame::OnOptionsDocument()
{
    QMdiSubWindow* active = m_mdi->currentSubWindow();
    OpenDocument* entry = active ? entryOfWindow(active) : nullptr;
    velquist::CTarn3Doc* doc = entry ? configurationOf(*entry) : nullptr;
    if (!doc)
        return;
    // Views refresh only when Run reports a change; the panes refresh in both cases.
    if (CTarn3Options::Run(this, *doc, m_services.ports, m_services.settings, m_services.ui))
        doc->UpdateAllViews();
    UpdateStatusPanes();
}

void CMainFrame::OnToolsThermCalc()
{
    CThermCalc dlg(m_services, this);
    dlg.exec();
}

void CMainFrame::OnToolsTerminal()
{
    // The terminal opens on a configuration the person chooses, not necessarily the active one.
    velquist::CTarn3Doc* doc = ChooseConfiguration();
    if (!doc)
        return;
    auto* view = new CEmulatorView(*doc, m_services);
    // Focus moves to the command line only when a window was made; otherwise addFixedWindow has
    // deleted the view.
    if (addFixedWindow(*doc, view))
        view->commandLine()->setFocus();
}

void CMainFrame::OnDeviceTotals()
{
    QMdiSubWindow* active = m_mdi->currentSubWindow();
    OpenDocument* entry = active ? entryOfWindow(active) : nullptr;
    velquist::CTarn3Doc* doc = entry ? configurationOf(*entry) : nullptr;
    // The window opens only when the controller answers; its read starts once it is shown.
    if (!doc || !velquist::TotalsReader::DeviceAnswers(*doc, m_services.ports)) {
        // Panes refresh also on this path, after DeviceAnswers has used the port.
        UpdateStatusPanes();
        return;
    }
    UpdateStatusPanes();
    addFixedWindow(*doc, new CTotalsView(*doc, m_services));
}

QMdiSubWindow* CMainFrame::addFixedWindow(velquist::CTarn3Doc& doc, QWidget* view)
{
    for (auto& entry : m_documents) {
        // The view joins the window list of the entry whose configuration is doc, so it gets its
        // title there, closes with that document and counts in the last-window rule.
        if (configurationOf(*entry) != &doc)
            continue;
        QMdiSubWindow* window = m_mdi->addSubWindow(view);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->installEventFilter(this);
        // A fixed-size frame without a maximise box: the form has one size.
        window->setWindowFlags(window->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        entry->windows.append(window);
        connect(view, &QObject::destroyed, this, [this, window] { windowClosed(window); });
        if (auto* target = dynamic_cast<CommandTarget*>(view))
            target->SetCommandStatesListener([this, window] {
                if (window == m_mdi->currentSubWindow())
                    updateCommandStates();
            });
        updateTitles(*entry);
        window->adjustSize();
        // Fixed at its size hint after adjustSize, so the window keeps one size.
        window->setFixedSize(window->sizeHint());
        window->show();
        m_mdi->setActiveSubWindow(window);
        return window;
    }
    // No open entry has this configuration: the view is deleted, since no window took it.
    delete view;
    return nullptr;
}

void CMainFrame::showErrorLogWindow()
{
    // An existing log window is activated instead of making a second one.
    if (m_errorLogWindow) {
        m_mdi->setActiveSubWindow(m_errorLogWindow);
        return;
    }
    auto* view = new CErrorLogView(m_services.errorLog);
    // The log window goes into no entry and gets no close filter or destroyed connection, so it
    // has no document, no save question and no windowClosed call.
    m_errorLogWindow = m_mdi->addSubWindow(view);
    m_errorLogWindow->setAttribute(Qt::WA_DeleteOnClose);
    // The log has no maximise box: it sits beside the configuration it belongs to.
    m_errorLogWindow->setWindowFlags(m_errorLogWindow->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // Placed like other new windows, with 640x220 as its preferred size.
    placeNewWindow(m_errorLogWindow, QSize(640, 220));
    m_errorLogWindow->show();
}
