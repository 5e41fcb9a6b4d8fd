#include "app/CMainFrame.h"

#include "app/CAboutDlg.h"
#include "app/CAppOptionsDlg.h"
#include "app/CStringArrayDialog.h"
#include "app/CTarn3Options.h"
#include "app/CToolDlg.h"
#include "views/CErrorLogView.h"
#include "app/CEditBar.h"
#include "app/HelpWindow.h"
#include "app/ToolbarIcons.h"
#include "app/WindowPlacement.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "model/DefinitionSource.h"
#include "platform/ProfileFile.h"
#include "retrieval/DownloadErrorLog.h"
#include "text/Format.h"
#include "transfer/DeviceConnection.h"
#include "ui/Ui.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

CMainFrame* g_instance = nullptr;

constexpr const char* kFileFilter = "Tarnvale REZA Data File (*.T3X)";

std::string toStd(const QString& s) { return s.toStdString(); }
QString toQ(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// One open document with the windows that show it; the last window closed closes it.
struct CMainFrame::OpenDocument {
    std::unique_ptr<velquist::CDocument> document;
    QList<QMdiSubWindow*> windows;
};

QString CMainFrame::StateText(int state)
{
    static const char* const kTexts[] = {" ? Comm ", " Offline  ", " *READ ONLY* ", " *ONLINE/ARM* ", " *ONLINE* ", "Setup"};
    return (state >= 0 && state <= 5) ? kTexts[state] : QString("   ");
}

CMainFrame::CMainFrame(AppServices& services, QWidget* parent) : QMainWindow(parent), m_services(services)
{
    g_instance = this;
    setObjectName("MainFrame");
    setWindowTitle("Velquist");
    setProperty(HelpWindow::kContextProperty, kHelpContext);
    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setBackground(QColor(0x6d, 0x7b, 0x8d));
    setCentralWidget(m_mdi);

    m_toolTips = m_services.settings.GetInt("General", "ToolTips", 1) != 0;
    m_color = m_services.settings.GetInt("General", "Color", 1) != 0;
    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    setIcons();
    SetToolTipsShown(m_toolTips);
    resize(1100, 760);

    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] {
        UpdateStatusPanes();
        updateCommandStates();
    });
    // The panes follow the connection as it changes during transfers.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        UpdateStatusPanes();
        updateCommandStates();
    });
    timer->start(500);

    m_errorLogObserver = m_services.errorLog.AddObserver([this] {
        if (!m_services.errorLog.Entries().empty())
            showErrorLogWindow();
    });
    updateCommandStates();
}

CMainFrame::~CMainFrame()
{
    m_services.errorLog.RemoveObserver(m_errorLogObserver);
    m_mdi->closeAllSubWindows();
    if (g_instance == this)
        g_instance = nullptr;
}

CMainFrame* CMainFrame::Instance() { return g_instance; }

void CMainFrame::createActions()
{
    m_new = new QAction("&New Configuration Data File\tCtrl+N", this);
    m_new->setShortcut(QKeySequence::New);
    m_new->setStatusTip("Create a new configuration data file");
    connect(m_new, &QAction::triggered, this, [this] { NewConfiguration(); });
    m_open = new QAction("&Open...\tCtrl+O", this);
    m_open->setShortcut(QKeySequence::Open);
    m_open->setStatusTip("Open an existing document");
    connect(m_open, &QAction::triggered, this, &CMainFrame::OnFileOpen);
    m_close = new QAction("&Close", this);
    connect(m_close, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* w = m_mdi->activeSubWindow())
            w->close();
    });
    m_save = new QAction("&Save\tCtrl+S", this);
    m_save->setShortcut(QKeySequence::Save);
    m_save->setStatusTip("Save the active document");
    connect(m_save, &QAction::triggered, this, &CMainFrame::OnFileSave);
    m_saveAs = new QAction("Save &As...", this);
    connect(m_saveAs, &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
    m_print = new QAction("&Print...\tCtrl+P", this);
    m_print->setShortcut(QKeySequence::Print);
    connect(m_print, &QAction::triggered, this, [this] { forwardToActive("OnFilePrint"); });
    m_printPreview = new QAction("Print Pre&view", this);
    connect(m_printPreview, &QAction::triggered, this, [this] { forwardToActive("OnFilePrintPreview"); });
    m_exit = new QAction("E&xit", this);
    connect(m_exit, &QAction::triggered, this, &QWidget::close);

    m_cut = new QAction("Cu&t\tCtrl+X", this);
    m_cut->setShortcut(QKeySequence::Cut);
    connect(m_cut, &QAction::triggered, this, [this] { forwardToActive("OnEditCut"); });
    m_copy = new QAction("&Copy\tCtrl+C", this);
    m_copy->setShortcut(QKeySequence::Copy);
    connect(m_copy, &QAction::triggered, this, [this] { forwardToActive("OnEditCopy"); });
    m_paste = new QAction("&Paste\tCtrl+V", this);
    m_paste->setShortcut(QKeySequence::Paste);
    connect(m_paste, &QAction::triggered, this, [this] { forwardToActive("OnEditPaste"); });

    m_readSelection = new QAction("&Read &Selection \tF5", this);
    m_readSelection->setShortcut(Qt::Key_F5);
    m_readSelection->setToolTip("Read Selection");
    m_readSelection->setStatusTip("Read the selected directory or section from the Tarnvale III");
    connect(m_readSelection, &QAction::triggered, this, [this] { forwardToActive("OnReadSelection"); });
    m_readAll = new QAction("Read &All \tF3", this);
    m_readAll->setShortcut(Qt::Key_F3);
    m_readAll->setToolTip("Read All");
    m_readAll->setStatusTip("Read every program code from the Tarnvale III");
    connect(m_readAll, &QAction::triggered, this, [this] { forwardToActive("OnReadAll"); });
    m_dumpSelection = new QAction("&Dump Selection \tAlt-F5", this);
    m_dumpSelection->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F5));
    m_dumpSelection->setToolTip("Dump Selection");
    m_dumpSelection->setStatusTip("Program the selected directory or section into the Tarnvale III");
    connect(m_dumpSelection, &QAction::triggered, this, [this] { forwardToActive("OnDumpSelection"); });
    m_dumpAll = new QAction("Dump &All \tAlt-F3", this);
    m_dumpAll->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F3));
    m_dumpAll->setToolTip("Dump All");
    m_dumpAll->setStatusTip("Program every program code into the Tarnvale III");
    connect(m_dumpAll, &QAction::triggered, this, [this] { forwardToActive("OnDumpAll"); });

    m_newWindow = new QAction("&New Window", this);
    m_newWindow->setStatusTip("Open another window for the active document");
    connect(m_newWindow, &QAction::triggered, this, &CMainFrame::NewWindow);
    m_cascade = new QAction("&Cascade", this);
    connect(m_cascade, &QAction::triggered, m_mdi, &QMdiArea::cascadeSubWindows);
    m_tileH = new QAction("Tile &Horizontally", this);
    connect(m_tileH, &QAction::triggered, this, [this] {
        // Windows stacked one above the other, each the full width.
        const auto windows = m_mdi->subWindowList();
        if (windows.isEmpty())
            return;
        const int h = m_mdi->viewport()->height() / int(windows.size());
        int y = 0;
        for (QMdiSubWindow* w : windows) {
            w->showNormal();
            w->setGeometry(0, y, m_mdi->viewport()->width(), h);
            y += h;
        }
    });
    m_tileV = new QAction("Tile &Vertically", this);
    connect(m_tileV, &QAction::triggered, m_mdi, &QMdiArea::tileSubWindows);

    m_documentOptions = new QAction("&Options for this Tarnvale III...", this);
    connect(m_documentOptions, &QAction::triggered, this, &CMainFrame::OnOptionsDocument);
}

void CMainFrame::createMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    QMenu* newMenu = file->addMenu("&New");
    newMenu->addAction(m_new);
    for (const char* kind : {"&Report Definition", "&Translation", "&Equation Set", "&Driver Database"}) {
        QAction* a = newMenu->addAction(kind);
        a->setEnabled(false); // their editors are not part of this program yet
    }
    file->addAction(m_open);
    file->addAction(m_close);
    file->addAction(m_save);
    file->addAction(m_saveAs);
    file->addSeparator();
    file->addAction(m_print);
    file->addAction(m_printPreview);
    file->addSeparator();
    m_recentMenu = file->addMenu("Recent &Files");
    updateRecentFiles();
    file->addSeparator();
    file->addAction(m_exit);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addAction(m_cut);
    edit->addAction(m_copy);
    edit->addAction(m_paste);
    edit->addSeparator();
    edit->addAction(m_readSelection);
    edit->addAction(m_readAll);
    edit->addAction(m_dumpSelection);
    edit->addAction(m_dumpAll);

    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("ViewMenu");

    QMenu* options = menuBar()->addMenu("&Options");
    options->addAction(m_documentOptions);
    options->addAction("General...", this, &CMainFrame::OnOptionsGeneral);
    options->addAction("&Toolbars...", this, &CMainFrame::OnOptionsToolbars);

    m_windowMenu = menuBar()->addMenu("&Window");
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
            QAction* a = m_windowMenu->addAction(QString("&%1 %2").arg(n++).arg(w->windowTitle()));
            a->setCheckable(true);
            a->setChecked(w == m_mdi->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
        }
    });
    m_windowMenu->addAction(m_newWindow); // so that the menu is not empty before its first showing

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("&Contents", this, [this] { m_services.showHelp(0); });
    QAction* contextHelp = help->addAction("&Help on the Active Window\tF1", this, [this] {
        m_services.showHelp(HelpWindow::ContextOf(QApplication::focusWidget() ? QApplication::focusWidget() : this));
    });
    contextHelp->setShortcut(Qt::Key_F1);
    help->addSeparator();
    help->addAction("&About Velquist...", this, &CMainFrame::OnAppAbout);
}

void CMainFrame::createToolBars()
{
    m_mainBar = addToolBar("Standard");
    m_mainBar->setObjectName("StandardBar");
    m_mainBar->addAction(m_new);
    m_mainBar->addAction(m_open);
    m_mainBar->addAction(m_save);
    m_mainBar->addSeparator();
    m_mainBar->addAction(m_cut);
    m_mainBar->addAction(m_copy);
    m_mainBar->addAction(m_paste);

    m_editBar = new CEditBar(this);
    addToolBar(Qt::TopToolBarArea, m_editBar);
    m_editBar->addAction(m_readSelection);
    m_editBar->addAction(m_readAll);
    m_editBar->addSeparator();
    m_editBar->addAction(m_dumpSelection);
    m_editBar->addAction(m_dumpAll);
    m_editBar->addSeparator();
    m_editBar->addAction(m_newWindow);
    m_editBar->addSeparator();
    m_editBar->addAction(m_cascade);
    m_editBar->addAction(m_tileH);
    m_editBar->addAction(m_tileV);

    for (QToolBar* bar : {m_mainBar, static_cast<QToolBar*>(m_editBar)}) {
        bar->setIconSize(QSize(24, 24));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->installEventFilter(this);
        bar->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
    if (QMenu* view = menuBar()->findChild<QMenu*>("ViewMenu")) {
        view->addAction(m_mainBar->toggleViewAction());
        view->addAction(m_editBar->toggleViewAction());
        QAction* status = view->addAction("&Status Bar");
        status->setCheckable(true);
        status->setChecked(true);
        connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    }
}

void CMainFrame::createStatusBar()
{
    m_statePane = new QLabel("   ", this);
    m_portPane = new QLabel("   ", this);
    const QFontMetrics fm(font());
    m_statePane->setMinimumWidth(fm.horizontalAdvance("Line:  0 Column:  0") + 12);
    m_portPane->setMinimumWidth(fm.horizontalAdvance("Com1: 19200,N,8,1 ") + 12);
    for (QLabel* pane : {m_statePane, m_portPane}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(pane);
    }
    statusBar()->showMessage("Ready");
}

void CMainFrame::setIcons()
{
    const std::pair<QAction*, ToolbarIcons::Kind> icons[] = {
        {m_new, ToolbarIcons::New},
        {m_open, ToolbarIcons::Open},
        {m_save, ToolbarIcons::Save},
        {m_cut, ToolbarIcons::Cut},
        {m_copy, ToolbarIcons::Copy},
        {m_paste, ToolbarIcons::Paste},
        {m_readSelection, ToolbarIcons::ReadSelection},
        {m_readAll, ToolbarIcons::ReadAll},
        {m_dumpSelection, ToolbarIcons::DumpSelection},
        {m_dumpAll, ToolbarIcons::DumpAll},
        {m_newWindow, ToolbarIcons::NewWindow},
        {m_cascade, ToolbarIcons::Cascade},
        {m_tileH, ToolbarIcons::TileHorizontally},
        {m_tileV, ToolbarIcons::TileVertically},
    };
    for (auto [action, kind] : icons)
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
    for (QToolBar* bar : {m_mainBar, static_cast<QToolBar*>(m_editBar)})
        for (QWidget* w : bar->findChildren<QWidget*>())
            w->setAttribute(Qt::WA_AlwaysShowToolTips, on);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const bool onBar = watched == m_mainBar || watched == m_editBar ||
                       (watched->parent() && (watched->parent() == m_mainBar || watched->parent() == m_editBar));
    if (onBar && !m_toolTips && (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip))
        return true; // tooltips and fly-by prompts off on both bars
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
    const auto placement =
        WindowPlacement::Parse(QString::fromStdString(m_services.settings.GetString("Settings", "WindowPos", "")));
    if (placement) {
        if (placement->normal.isValid())
            setGeometry(placement->normal);
        if (placement->maximized())
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    const std::string state = m_services.settings.GetString("General", "BarState", "");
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
    p.normal = normalGeometry();
    auto& ini = m_services.settings;
    ini.WriteString("General", "BarState", saveState().toBase64().toStdString());
    ini.WriteString("General", "Color", m_color ? "1" : "0");
    ini.WriteString("General", "ToolTips", m_toolTips ? "1" : "0");
    ini.WriteString("Settings", "WindowPos", p.Format().toStdString());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore(); // a document's save question was cancelled
        return;
    }
    savePlacement();
    event->accept();
}

// --- Documents ---------------------------------------------------------------------------

CMainFrame::OpenDocument* CMainFrame::entryOf(const velquist::CDocument* doc) const
{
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

QMdiSubWindow* CMainFrame::addWindow(OpenDocument& entry, QWidget* frame)
{
    QMdiSubWindow* window = m_mdi->addSubWindow(frame);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    entry.windows.append(window);
    connect(window, &QObject::destroyed, this, [this, window] { windowClosed(window); });
    window->resize(m_mdi->size() * 0.8);
    window->show();
    updateCommandStates();
    return window;
}

velquist::CTarn3Doc* CMainFrame::NewConfiguration()
{
    if (!m_frameFactory)
        return nullptr;
    auto doc = std::make_unique<velquist::CTarn3Doc>(
        velquist::DefinitionSource(m_services.definitionsFolder, m_services.buildDefinition), m_services.ui);
    if (doc->Directories().empty()) {
        m_services.ui.MessageBox("The program-code definitions could not be loaded. Connect a Tarnvale III on COM1 "
                                 "and try again, so that they can be read from it.");
        return nullptr;
    }
    doc->OnNewDocument();
    doc->SetTitle("NEW_" + std::to_string(++m_untitled));
    auto entry = std::make_unique<OpenDocument>();
    auto* raw = doc.get();
    entry->document = std::move(doc);
    addWindow(*entry, m_frameFactory(*raw, *this));
    m_documents.push_back(std::move(entry));
    return raw;
}

bool CMainFrame::OpenFile(const QString& path)
{
    const QFileInfo info(path);
    for (const auto& e : m_documents) {
        if (QFileInfo(toQ(e->document->PathName().string())) == info && !e->windows.isEmpty()) {
            m_mdi->setActiveSubWindow(e->windows.front());
            return true;
        }
    }
    if (info.suffix().compare("T3X", Qt::CaseInsensitive) != 0 || !m_frameFactory) {
        m_services.ui.MessageBox(toStd("Velquist cannot open this kind of file yet:\n" + path));
        return false;
    }
    auto doc = std::make_unique<velquist::CTarn3Doc>(
        velquist::DefinitionSource(m_services.definitionsFolder, m_services.buildDefinition), m_services.ui);
    std::string error;
    if (!doc->LoadFile(toStd(info.absoluteFilePath()), error)) {
        m_services.ui.MessageBox(error, velquist::MsgButtons::Ok, velquist::MsgIcon::Error);
        return false;
    }
    auto entry = std::make_unique<OpenDocument>();
    auto* raw = doc.get();
    entry->document = std::move(doc);
    addWindow(*entry, m_frameFactory(*raw, *this));
    m_documents.push_back(std::move(entry));
    addRecentFile(info.absoluteFilePath());
    return true;
}

void CMainFrame::NewWindow()
{
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    OpenDocument* entry = active ? entryOfWindow(active) : nullptr;
    auto* doc = entry ? dynamic_cast<velquist::CTarn3Doc*>(entry->document.get()) : nullptr;
    if (!doc || !m_frameFactory)
        return;
    addWindow(*entry, m_frameFactory(*doc, *this));
}

std::vector<velquist::CTarn3Doc*> CMainFrame::ConfigurationDocuments() const
{
    std::vector<velquist::CTarn3Doc*> docs;
    for (const auto& e : m_documents)
        if (auto* doc = dynamic_cast<velquist::CTarn3Doc*>(e->document.get()))
            docs.push_back(doc);
    return docs;
}

velquist::CDocument* CMainFrame::ActiveDocument() const
{
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    OpenDocument* entry = active ? entryOfWindow(active) : nullptr;
    return entry ? entry->document.get() : nullptr;
}

bool CMainFrame::mayCloseWindow(QMdiSubWindow* window)
{
    OpenDocument* entry = entryOfWindow(window);
    if (!entry || entry->windows.size() > 1 || !entry->document->IsModified())
        return true;
    const auto answer = m_services.ui.MessageBox(
        velquist::Format("Save changes to %s?", entry->document->Title().c_str()), velquist::MsgButtons::YesNoCancel,
        velquist::MsgIcon::Question);
    if (answer == velquist::MsgResult::Cancel)
        return false;
    if (answer == velquist::MsgResult::Yes)
        return saveDocument(*entry, false);
    return true;
}

void CMainFrame::windowClosed(QMdiSubWindow* window)
{
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
        OpenDocument& entry = **it;
        if (!entry.windows.removeOne(window) || !entry.windows.isEmpty())
            continue;
        // The last window: the document goes, and with it its hold on the port.
        if (auto* doc = dynamic_cast<velquist::CTarn3Doc*>(entry.document.get()))
            velquist::DeviceConnection(*doc, m_services.ports).ReleasePort();
        m_documents.erase(it);
        break;
    }
    updateCommandStates();
    UpdateStatusPanes();
}

bool CMainFrame::saveDocument(OpenDocument& entry, bool askForName)
{
    velquist::CDocument& doc = *entry.document;
    std::filesystem::path path = doc.PathName();
    if (askForName || path.empty()) {
        const QString chosen = QFileDialog::getSaveFileName(this, "Save As", toQ(doc.Title()), kFileFilter);
        if (chosen.isEmpty())
            return false;
        path = toStd(chosen.endsWith(".T3X", Qt::CaseInsensitive) ? chosen : chosen + ".T3X");
    }
    std::string error;
    if (!doc.SaveFile(path, error)) {
        m_services.ui.MessageBox(error, velquist::MsgButtons::Ok, velquist::MsgIcon::Error);
        return false;
    }
    // A controller left in programming mode is released once its configuration is on disk.
    if (auto* config = dynamic_cast<velquist::CTarn3Doc*>(&doc); config && config->ConnectionState() == velquist::CTarn3Doc::Programmable)
        velquist::DeviceConnection(*config, m_services.ports).EndProgramming();
    for (QMdiSubWindow* w : entry.windows)
        w->setWindowTitle(toQ(doc.Title()));
    addRecentFile(toQ(path.string()));
    return true;
}

void CMainFrame::OnFileOpen()
{
    const QString path = QFileDialog::getOpenFileName(this, "Open", QString(), kFileFilter);
    if (!path.isEmpty())
        OpenFile(path);
}

void CMainFrame::OnFileSave()
{
    if (OpenDocument* entry = m_mdi->activeSubWindow() ? entryOfWindow(m_mdi->activeSubWindow()) : nullptr)
        saveDocument(*entry, false);
}

void CMainFrame::OnFileSaveAs()
{
    if (OpenDocument* entry = m_mdi->activeSubWindow() ? entryOfWindow(m_mdi->activeSubWindow()) : nullptr)
        saveDocument(*entry, true);
}

void CMainFrame::updateRecentFiles()
{
    m_recentMenu->clear();
    const int count = m_services.settings.GetInt("General", "MRUFileCount", 5);
    int shown = 0;
    for (int i = 1; i <= count; ++i) {
        const QString path =
            toQ(m_services.settings.GetString("Recent File List", "File" + std::to_string(i), ""));
        if (path.isEmpty())
            continue;
        QAction* a = m_recentMenu->addAction(QString("&%1 %2").arg(++shown).arg(path));
        connect(a, &QAction::triggered, this, [this, path] { OpenFile(path); });
    }
    m_recentMenu->setEnabled(shown > 0);
}

void CMainFrame::addRecentFile(const QString& path)
{
    const int count = m_services.settings.GetInt("General", "MRUFileCount", 5);
    QStringList files{path};
    for (int i = 1; i <= count; ++i) {
        const QString f = toQ(m_services.settings.GetString("Recent File List", "File" + std::to_string(i), ""));
        if (!f.isEmpty() && f != path)
            files << f;
    }
    for (int i = 0; i < count; ++i)
        m_services.settings.WriteString("Recent File List", "File" + std::to_string(i + 1),
                                        i < files.size() ? toStd(files[i]) : std::string());
    updateRecentFiles();
}

// --- Commands on the active window -----------------------------------------------------------

bool CMainFrame::hasActiveSlot(const char* slot) const
{
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    if (!active || !active->widget())
        return false;
    const QMetaObject* meta = active->widget()->metaObject();
    return meta->indexOfMethod(QMetaObject::normalizedSignature((std::string(slot) + "()").c_str())) >= 0;
}

bool CMainFrame::askActive(const char* slot, bool otherwise) const
{
    if (!hasActiveSlot(slot))
        return otherwise;
    bool answer = otherwise;
    QMetaObject::invokeMethod(m_mdi->activeSubWindow()->widget(), slot, Q_RETURN_ARG(bool, answer));
    return answer;
}

bool CMainFrame::forwardToActive(const char* slot)
{
    if (!hasActiveSlot(slot))
        return false;
    return QMetaObject::invokeMethod(m_mdi->activeSubWindow()->widget(), slot);
}

void CMainFrame::updateCommandStates()
{
    const bool config = dynamic_cast<velquist::CTarn3Doc*>(ActiveDocument()) != nullptr;
    const bool any = m_mdi->activeSubWindow() != nullptr;
    for (QAction* a : {m_readSelection, m_readAll, m_dumpSelection, m_dumpAll, m_documentOptions})
        a->setEnabled(config);
    for (QAction* a : {m_save, m_saveAs, m_close})
        a->setEnabled(any && ActiveDocument());
    m_print->setEnabled(hasActiveSlot("OnFilePrint"));
    m_printPreview->setEnabled(hasActiveSlot("OnFilePrintPreview"));
    m_copy->setEnabled(hasActiveSlot("OnEditCopy") && askActive("CanEditCopy", true));
    m_paste->setEnabled(hasActiveSlot("OnEditPaste") && askActive("CanEditPaste", true));
    m_cut->setEnabled(hasActiveSlot("OnEditCut"));
    m_newWindow->setEnabled(config);
}

QString CMainFrame::connectionStateText() const { return m_statePane->text(); }
QString CMainFrame::portText() const { return m_portPane->text(); }

void CMainFrame::UpdateStatusPanes()
{
    velquist::CDocument* doc = ActiveDocument();
    if (!doc) {
        m_statePane->setText("   ");
        m_portPane->setText("   ");
        return;
    }
    auto* config = dynamic_cast<velquist::CTarn3Doc*>(doc);
    if (!config) {
        m_statePane->setText("   ");
        return;
    }
    m_statePane->setText(StateText(config->ConnectionState()));
    velquist::ComProtocol* port = m_services.ports.GetPort(config->Port());
    m_portPane->setText(port && config->PortHeld() ? toQ(port->GetStatusText()) : QString("   "));
}

// --- Transfers of other documents ------------------------------------------------------------

QString CMainFrame::ChooserLine(const velquist::CTarn3Doc& doc)
{
    // The title is cut by characters (a byte cut could split one).
    return CStringArrayDialog::DocumentLine(QString::fromStdString(doc.Title()), doc.Port(), doc.BaseAddress());
}

velquist::ComProtocol* CMainFrame::GetTransferPort(velquist::CTarn3Doc* doc, bool needFullAccess)
{
    if (!doc)
        doc = ChooseConfiguration();
    if (!doc)
        return nullptr;
    velquist::DeviceConnection connection(*doc, m_services.ports);
    const int state = connection.Identify(false);
    velquist::ComProtocol* port = connection.Port();
    if (state < velquist::CTarn3Doc::Identified) {
        if (port)
            port->ReportError(nullptr, velquist::MsgButtons::OkCancel);
        return nullptr;
    }
    if (needFullAccess && doc->ConnectionState() < velquist::CTarn3Doc::Programmable) {
        port->ReportError(nullptr, velquist::MsgButtons::OkCancel);
        return nullptr;
    }
    return port;
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dlg(this);
    dlg.exec();
}

velquist::CTarn3Doc* CMainFrame::ChooseConfiguration()
{
    const auto docs = ConfigurationDocuments();
    if (docs.empty())
        return nullptr;
    if (docs.size() == 1)
        return docs.front();
    QStringList lines;
    for (const velquist::CTarn3Doc* doc : docs)
        lines << ChooserLine(*doc);
    const int chosen = CStringArrayDialog::Choose(this, lines);
    return chosen >= 0 ? docs[std::size_t(chosen)] : nullptr;
}

void CMainFrame::OnOptionsGeneral()
{
    CAppOptionsDlg dlg(m_services.settings, this);
    connect(&dlg, &CAppOptionsDlg::helpRequested, this, [this](int context) { m_services.showHelp(context); });
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Every view of every configuration shows the new settings.
    for (velquist::CTarn3Doc* doc : ConfigurationDocuments())
        doc->UpdateAllViews();
}

void CMainFrame::OnOptionsToolbars()
{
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
    auto* doc = dynamic_cast<velquist::CTarn3Doc*>(ActiveDocument());
    if (!doc)
        return;
    if (CTarn3Options::Run(this, *doc, m_services.ports, m_services.settings, m_services.ui))
        doc->UpdateAllViews();
    UpdateStatusPanes();
}

void CMainFrame::showErrorLogWindow()
{
    if (m_errorLogWindow) {
        m_mdi->setActiveSubWindow(m_errorLogWindow);
        return;
    }
    auto* view = new CErrorLogView(m_services.errorLog);
    m_errorLogWindow = m_mdi->addSubWindow(view);
    m_errorLogWindow->setAttribute(Qt::WA_DeleteOnClose);
    // The log has no maximise box: it sits beside the configuration it belongs to.
    m_errorLogWindow->setWindowFlags(m_errorLogWindow->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_errorLogWindow->resize(640, 220);
    m_errorLogWindow->show();
}
