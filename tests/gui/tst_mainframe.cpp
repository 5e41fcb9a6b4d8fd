/*
 * Drives the main window against a fake controller and fake user-interface services. It covers the
 * menu bar and shortcuts, the about box, saved window placement, the toolbars, the error-log
 * window, and opening, creating, saving and closing configuration documents through the menus.
 * FrameEnv saves a configuration file and then builds and shows a main window over the same
 * services. File choices and message-box answers are queued in t.ui before the command that
 * consumes them, and the questions asked are read back from t.ui.messages afterwards. menuAction
 * finds a command by its visible text through all nested menus. watchModal closes the next modal
 * dialog from a timer, so commands that open a dialog do not block the run.
 */
#include "app/AppIcon.h"
#include "app/CAboutDlg.h"
#include "app/CEditBar.h"
#include "app/CMainFrame.h"
#include "app/CProgressWnd.h"
#include "app/HelpWindow.h"
#include "app/SignalCloser.h"
#include "app/WindowPlacement.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "views/CDirectoryView.h"
#include "views/CSplitterFrame.h"
#include "views/ValueMimeData.h"

#include "DocumentFixture.h"
#include "GuiServices.h"
#include "TransferFixture.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWizard>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <filesystem>

using namespace velquist;

namespace {

// A configuration on a fake controller, saved as SITE.T3X, and a main window over it.
struct FrameEnv {
    // gui is built from t, so t must stay declared before it, since members are initialised in
    // declaration order.
    test::TransferFixture t;
    test::GuiServices gui{t};
    std::filesystem::path file = t.dir / "SITE.T3X";
    std::unique_ptr<CMainFrame> frame;

    // Seeds two CF values and saves the document, then makes, resizes and shows the main window. A
    // failed save aborts the run, because the file is needed later.
    FrameEnv()
    {
        t.values["CF 001"] = "1";
        t.values["CF 002"] = "0";
        std::string error;
        if (!t.doc->SaveFile(file, error))
            qFatal("cannot write the fixture file: %s", error.c_str());
        frame = std::make_unique<CMainFrame>(gui.services);
        frame->resize(1000, 700);
        frame->show();
        // Waiting for exposure gives the window real geometry and activation; a timeout only
        // warns.
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qWarning("the main window was not exposed");
    }

    QMdiArea& Mdi() const { return *frame->mdiArea(); }
    qsizetype Windows() const { return Mdi().subWindowList().size(); }
    // Null when no sub-window is current, or when the current one holds something other than a
    // configuration view, such as the error log.
    CSplitterFrame* Active() const
    {
        QMdiSubWindow* w = Mdi().currentSubWindow();
        return w ? qobject_cast<CSplitterFrame*>(w->widget()) : nullptr;
    }
    // Assumes the frame's active document is a CTarn3Doc.
    CTarn3Doc* ActiveDoc() const { return static_cast<CTarn3Doc*>(frame->ActiveDocument()); }
    // Selects a directory of the given type in the active configuration window's tree, or its
    // numbered section when section is not negative. Active() is re-read on each pass of the loop,
    // so only the first configuration window found is activated, and none is when one is already
    // active. After the loop a configuration window must be active, because Active() is
    // dereferenced.
    void Select(CTarn3Doc& doc, int type, int section) const
    {
        // Back to the configuration's window (codes the controller did not know opened the
        // error log beside it).
        for (QMdiSubWindow* w : Mdi().subWindowList())
            if (!Active() && qobject_cast<CSplitterFrame*>(w->widget()))
                Mdi().setActiveSubWindow(w);
        CDirectory* dir = doc.FirstDirectory(type);
        CDirectoryView& tree = *Active()->directoryView();
        tree.setCurrentItem(tree.FindItem(dir, section < 0 ? nullptr : dir->Section(section), 0));
    }
    // Reads slot 0 of the parameter; the code must exist in the document.
    std::string Value(CTarn3Doc& doc, int type, int code) const { return doc.FindParam(type, code)->Value(0); }
    // True when any text sent to the controller starts with prefix; rfind from position 0 is a
    // starts-with test.
    bool Sent(const std::string& prefix) const
    {
        for (const std::string& text : t.controller->Texts())
            if (text.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

// The menu action with this text (without its '&' marks and shortcut), searched through every
// menu of the menu bar.
QAction* menuAction(const QMainWindow& window, const QString& text)
{
    // Keeps what comes before a tab, drops ampersands and trims, so &Save followed by a tab and
    // Ctrl+S becomes Save.
    const auto plain = [](QString s) { return s.left(s.indexOf('\t')).remove('&').trimmed(); };
    QList<QMenu*> menus;
    for (QAction* top : window.menuBar()->actions())
        if (top->menu())
            menus << top->menu();
    // Menus are visited breadth first. Submenus are queued rather than matched, so only leaf
    // actions are returned.
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        if (!menu->actions().isEmpty())
            emit menu->aboutToShow(); // the Window menu builds its list here
        for (QAction* a : menu->actions()) {
            if (a->menu())
                menus << a->menu();
            else if (plain(a->text()) == text)
                return a;
        }
    }
    // Null when no leaf action has that text; callers check for it.
    return nullptr;
}

// Closes the next modal dialog as soon as it shows; g_lastModal tells its class.
QString g_lastModal;
// The dialog opens inside the triggering call and blocks it, so a 20 ms timer polls for the active
// modal widget. On finding one it records the widget's class name, rejects it when it is a
// QDialog, and deletes itself. One call handles one dialog and must come before the command that
// opens it. If no dialog appears, the timer keeps polling.
void watchModal()
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            g_lastModal = modal->metaObject()->className();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with an empty clipboard, so Paste is enabled only by that test's own Copy.
    void init() { QGuiApplication::clipboard()->clear(); }

    void aboutShowsProgramRevision()
    {
        CAboutDlg dlg;
        QCOMPARE(dlg.revisionLabelText(), QString("Revision 10.26"));
    }

    void aboutBoxLines()
    {
        CAboutDlg dlg;
        QStringList texts;
        for (QLabel* label : dlg.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains("Version 10.26 (Qt " + QString(qVersion()) + ")"));
        QVERIFY(texts.filter(QRegularExpression(QStringLiteral("^Copyright \\x{00A9} \\d{4} "))).size() == 1);
        QVERIFY(texts.filter("Licensed").size() == 1);
        QVERIFY(!dlg.windowIcon().isNull());
    }

    void programIconOnTheMainAndChildWindows()
    {
        FrameEnv e;
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        const QIcon icon = AppIcon::Icon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        // Equal cache keys show that the main window and the configuration's sub-window both use
        // the icon AppIcon gives.
        QCOMPARE(e.frame->windowIcon().cacheKey(), icon.cacheKey());
        QCOMPARE(e.Mdi().currentSubWindow()->windowIcon().cacheKey(), icon.cacheKey());
    }

    void helpOverAModalDialogIsUsable()
    {
        test::GuiServices s;
        CMainFrame frame(s.services);
        frame.show();
        QDialog dialog(&frame);
        QWidget* helpParent = nullptr;
        bool helpVisible = false;
        // A zero timer runs this inside the dialog's own event loop, while the dialog is modal.
        QTimer::singleShot(0, &dialog, [&] {
            HelpWindow::ShowContext(&frame, 1140);
            helpParent = HelpWindow::Current()->parentWidget();
            helpVisible = HelpWindow::Current()->isVisible();
            dialog.reject();
        });
        dialog.exec();
        // Help shown over a modal dialog must be parented to that dialog, or the dialog's modality
        // would block input to it.
        QCOMPARE(helpParent, static_cast<QWidget*>(&dialog));
        QVERIFY(helpVisible);
    }

    void menusOfTheWholeProgram()
    {
        test::GuiServices s;
        CMainFrame frame(s.services);
        QStringList menus;
        for (QAction* a : frame.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"&File", "&Edit", "E&quations", "&View", "&Device", "&Options", "&Tools",
                                     "&Window", "&Help"}));
        // The equation set's menu shows only over an equation set's window.
        QVERIFY(!frame.menuBar()->actions().at(2)->isVisible());
        // The device commands work on the active configuration: greyed without one.
        const auto* device = frame.findChild<QMenu*>("DeviceMenu");
        QVERIFY(device);
        const auto deviceActions = device->actions();
        const auto totals = std::find_if(deviceActions.begin(), deviceActions.end(), [](const QAction* a) {
            return a->text() == "View/Print nonresettable totals";
        });
        QVERIFY(totals != deviceActions.end());
        QVERIFY(!(*totals)->isEnabled());
        QCOMPARE(frame.mainBar()->windowTitle(), QString("Standard"));
        QCOMPARE(frame.editBar()->windowTitle(), QString("Edit"));
        // With no configuration open, the connection state pane shows three spaces.
        QCOMPARE(frame.connectionStateText(), QString("   "));
        QCOMPARE(frame.property(HelpWindow::kContextProperty).toInt(), 100);
    }

    void standardShortcuts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("quit") << "Exit" << QKeySequence("Ctrl+Q");
        QTest::newRow("close") << "Close" << QKeySequence("Ctrl+W");
        QTest::newRow("close F4") << "Close" << QKeySequence("Ctrl+F4");
        QTest::newRow("save as") << "Save As..." << QKeySequence("Ctrl+Shift+S");
        QTest::newRow("read selection") << "Read Selection" << QKeySequence("F5");
        QTest::newRow("dump all") << "Dump All" << QKeySequence("Alt+F3");
    }
    // Close is checked with two sequences; contains passes as long as each one is among the
    // action's shortcuts.
    void standardShortcuts()
    {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        test::GuiServices s;
        CMainFrame frame(s.services);
        QAction* a = menuAction(frame, action);
        QVERIFY2(a, qPrintable(action));
        QVERIFY(a->shortcuts().contains(keys));
    }

    // A stored placement is used only when it has exactly ten integers; one number short, or a
    // non-number, rejects it.
    void placementWithNineNumbersIsIgnored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("used");
        QTest::newRow("ten numbers") << "0,1,-1,-1,-1,-1,10,20,810,620" << true;
        QTest::newRow("nine numbers") << "0,1,-1,-1,-1,-1,10,20,810" << false;
        QTest::newRow("not numbers") << "0,1,a,-1,-1,-1,10,20,810,620" << false;
    }
    void placementWithNineNumbersIsIgnored()
    {
        QFETCH(QString, stored);
        QFETCH(bool, used);
        QCOMPARE(WindowPlacement::Parse(stored).has_value(), used);
    }

    void placementIsFittedIntoTheScreen_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("inside") << QRect(10, 20, 800, 600) << QRect(10, 20, 800, 600);
        // A rect lying outside the screen is moved back with its size kept. For example, x 3000
        // with width 800 on a 1280 screen becomes 1280 - 800 = 480, and y 2000 with height 600 on
        // 1024 becomes 424. A larger rect is cut to the screen.
        QTest::newRow("right of it") << QRect(3000, 100, 800, 600) << QRect(480, 100, 800, 600);
        QTest::newRow("above and left") << QRect(-900, -500, 800, 600) << QRect(0, 0, 800, 600);
        QTest::newRow("larger") << QRect(-10, -10, 2240, 1800) << QRect(0, 0, 1280, 1024);
        QTest::newRow("below") << QRect(100, 2000, 800, 600) << QRect(100, 424, 800, 600);
    }
    void placementIsFittedIntoTheScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, fitted);
        QCOMPARE(WindowPlacement::FitInto(stored, QRect(0, 0, 1280, 1024)), fitted);
    }

    void offScreenPlacementIsBroughtBack()
    {
        test::GuiServices s;
        s.settings.WriteString("Settings", "WindowPos", "0,1,-1,-1,-1,-1,5000,4000,5800,4600");
        CMainFrame frame(s.services);
        frame.RestorePlacement();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // A placement far off screen must end inside the available area, at 800 by 600 unless the
        // screen is smaller.
        QVERIFY2(available.contains(frame.geometry()), qPrintable(QString("%1,%2").arg(frame.x()).arg(frame.y())));
        QCOMPARE(frame.size(), QSize(800, 600).boundedTo(available.size()));
    }

    void maximisedStateIsStoredAsTwoAndRestored()
    {
        test::GuiServices s;
        {
            CMainFrame frame(s.services);
            frame.RestorePlacement();
            frame.showMaximized();
            // The placement is written when the window closes, so it is read only after this
            // scope.
            QVERIFY(frame.close());
        }
        const auto stored = QString::fromStdString(s.settings.GetString("Settings", "WindowPos", ""));
        // A maximised window's stored placement must start with 2,3 and must bring the next window
        // up maximised.
        QVERIFY2(stored.startsWith("2,3,"), qPrintable(stored));
        CMainFrame again(s.services);
        again.RestorePlacement();
        QVERIFY(again.windowState() & Qt::WindowMaximized);
        again.close();
    }

    void toolTipsOffOnBothBars()
    {
        test::GuiServices s;
        CMainFrame frame(s.services);
        frame.show();
        frame.SetToolTipsShown(false);
        for (QToolBar* bar : {frame.mainBar(), static_cast<QToolBar*>(frame.editBar())}) {
            auto* button = bar->findChild<QToolButton*>();
            QVERIFY(button);
            QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
            // With tooltips off, the frame's event filter swallows the tooltip event of a button
            // on each bar.
            QVERIFY2(frame.eventFilter(button, &tip), "the tooltip is swallowed");
        }
        frame.close();
        // The setting is written on close; the default of 1 keeps a missing key from passing as 0.
        QCOMPARE(s.settings.GetInt("General", "ToolTips", 1), 0);
    }

    void barMenuIsTheFramesOwn()
    {
        test::GuiServices s;
        CMainFrame frame(s.services);
        // The call goes through the QMainWindow reference but reaches the frame's override by
        // virtual dispatch. The returned menu belongs to the caller, hence unique_ptr.
        std::unique_ptr<QMenu> menu(static_cast<QMainWindow&>(frame).createPopupMenu());
        QVERIFY(menu);
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        // Apart from separators, the menu holds exactly these three entries, in this order.
        QCOMPARE(texts, QStringList({"Standard", "Edit", "&Toolbars..."}));
    }

    void editBarBreaksAfterDumpAllWhenVertical()
    {
        test::GuiServices s;
        CMainFrame frame(s.services);
        frame.addToolBar(Qt::LeftToolBarArea, frame.editBar());
        // Docking on the left turns the bar vertical, and then the action after Dump All must be a
        // separator.
        QCOMPARE(frame.editBar()->orientation(), Qt::Vertical);
        QVERIFY(frame.editBar()->ActionAfterDumpAll());
        QVERIFY(frame.editBar()->ActionAfterDumpAll()->isSeparator());
    }

    void errorLogWindowOpensOnTheFirstEntryAndOnceOnly()
    {
        test::GuiServices s;
        CMainFrame frame(s.services);
        frame.show();
        test::DocumentFixture f;
        auto doc = f.NewDocument();
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 0);
        s.log.AddEntry(doc.get(), "Unable to read Config 002 Code 2  : Program Code Not Used", nullptr);
        s.log.AddEntry(doc.get(), "Unable to read Config 003 Code 3  : Program Code Not Used", nullptr);
        // The first entry opens the log's window, and the second entry reuses it.
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
        auto* view = frame.mdiArea()->subWindowList().front()->widget();
        QVERIFY(view->windowTitle().startsWith("Download Error Log - "));

        // Closed, the next entry opens a fresh window.
        frame.mdiArea()->subWindowList().front()->close();
        // The closed sub-window is deleted later, so deferred deletes are flushed before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 0);
        s.log.AddEntry(doc.get(), "Unable to read Config 004 Code 4  : Program Code Not Used", nullptr);
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
    }

    void chooserLineForm()
    {
        test::DocumentFixture f;
        auto doc = f.NewDocument();
        doc->SetTitle("NORTHRACK-BAY4.T3X");
        doc->SetPort(2);
        doc->SetArmAddress(0, 7);
        // The title is cut to its first twelve characters, NORTHRACK-BAY4.T3X becoming
        // NORTHRACK-BA. A space and two tabs follow, then the port and the address of arm 0.
        QCOMPARE(CMainFrame::ChooserLine(*doc), QString("NORTHRACK-BA \t\t(Com2,  Address 7)"));
    }

    // --- Documents through the templates and the Ui seam ------------------------------------

    void openThroughTheFileChooser()
    {
        FrameEnv e;
        // The queued path answers the Open dialog.
        e.t.ui.files.push_back(e.file);
        menuAction(*e.frame, "Open...")->trigger();
        QCOMPARE(e.Windows(), 1);
        QCOMPARE(e.ActiveDoc()->PathName(), e.file);
        // [*] is Qt's placeholder for the modified mark in a window title.
        QCOMPARE(e.Mdi().currentSubWindow()->windowTitle(), QString("SITE.T3X[*]"));
        // Opening it again shows the window it has.
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        QCOMPARE(e.Windows(), 1);
        // The opened file is recorded first in the recent file list.
        QCOMPARE(QString::fromStdString(e.gui.settings.GetString("Recent File List", "File1", "")),
                 QString::fromStdString(e.file.string()));
        // A cancelled chooser opens nothing.
        menuAction(*e.frame, "Open...")->trigger();
        // ui.files is now empty, so the chooser gives no file and nothing opens.
        QCOMPARE(e.Windows(), 1);
    }

    void fileOfAnotherKindIsRefused()
    {
        FrameEnv e;
        // The copy has the same contents, so it is refused for its extension alone.
        const auto other = e.t.dir / "NOTES.TXT";
        std::filesystem::copy_file(e.file, other);
        QVERIFY(!e.frame->OpenFile(QString::fromStdString(other.string())));
        QCOMPARE(e.Windows(), 0);
        QVERIFY(QString::fromStdString(e.t.ui.messages.back()).startsWith("Velquist cannot open this kind of file"));
    }

    void newDocumentsAreNumberedAndSavedWithTheirExtension()
    {
        FrameEnv e;
        // File New runs the wizard first; cancelled, it leaves a document on COM1.
        for (int i = 0; i < 2; ++i) {
            // Queued before the trigger, this runs inside the wizard's event loop and rejects the
            // wizard.
            QTimer::singleShot(0, [] {
                if (auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget()))
                    wizard->reject();
            });
            menuAction(*e.frame, "New Tarnvale REZA Program Data File")->trigger();
        }
        QCOMPARE(e.Windows(), 2);
        QCOMPARE(e.ActiveDoc()->Port(), 1);
        // The second new document is numbered 2.
        QCOMPARE(QString::fromStdString(e.ActiveDoc()->Title()), QString("NEW_2"));
        // Save of a document never saved asks for a name; the extension is added.
        e.t.ui.files.push_back(e.t.dir / "NORTH");
        menuAction(*e.frame, "Save")->trigger();
        // Given NORTH, the save writes NORTH.T3X, and the window takes that name.
        QVERIFY(std::filesystem::exists(e.t.dir / "NORTH.T3X"));
        QCOMPARE(e.Mdi().currentSubWindow()->windowTitle(), QString("NORTH.T3X[*]"));
    }

    void saveQuestionWhenTheLastWindowCloses_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        // Yes saves and closes, No closes without saving, and Cancel keeps both the window and the
        // file as they were.
        QTest::newRow("yes") << int(MsgResult::Yes) << true << true;
        QTest::newRow("no") << int(MsgResult::No) << true << false;
        QTest::newRow("cancel") << int(MsgResult::Cancel) << false << false;
    }
    void saveQuestionWhenTheLastWindowCloses()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        FrameEnv e;
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        // Comparing the file's write time with this one afterwards tells whether the file was
        // saved.
        const auto before = std::filesystem::last_write_time(e.file);
        e.ActiveDoc()->FindParam(CDirectory::System, 111)->SetValue(0, "77");
        e.ActiveDoc()->SetModifiedFlag();
        // Cleared so the save question is the only message compared below.
        e.t.ui.messages.clear();
        e.t.ui.answers.push_back(MsgResult(answer));
        menuAction(*e.frame, "Close")->trigger();
        // Flushing deferred deletes lets the closed window leave the list before it is counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(e.t.ui.messages, std::vector<std::string>({"Save changes to SITE.T3X?"}));
        QCOMPARE(e.Windows(), closed ? 0 : 1);
        QCOMPARE(std::filesystem::last_write_time(e.file) != before, saved);
    }

    void exitAsksOnceForADocumentWithTwoWindows()
    {
        FrameEnv e;
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        menuAction(*e.frame, "New Window")->trigger();
        QCOMPARE(e.Windows(), 2);
        e.ActiveDoc()->FindParam(CDirectory::System, 111)->SetValue(0, "77");
        e.ActiveDoc()->SetModifiedFlag();
        e.t.ui.messages.clear();

        // Cancel keeps everything open.
        e.t.ui.answers.push_back(MsgResult::Cancel);
        QVERIFY(!e.frame->close());
        QCOMPARE(e.Windows(), 2);
        // Yes saves, once, and the program closes.
        e.t.ui.answers.push_back(MsgResult::Yes);
        QVERIFY(e.frame->close());
        // One question per close attempt, not one per window: two windows and two attempts give
        // two questions.
        QCOMPARE(e.t.ui.messages, std::vector<std::string>({"Save changes to SITE.T3X?", "Save changes to SITE.T3X?"}));
        std::string error;
        auto reloaded = e.t.NewDocument();
        // Reloading from disk shows that the Yes answer saved the changed value.
        QVERIFY(reloaded->LoadFile(e.file, error));
        QCOMPARE(reloaded->FindParam(CDirectory::System, 111)->Value(0), std::string("77"));
    }

    void closeRequestDuringATransferCancelsItAndClosesAfterwards()
    {
        FrameEnv e;
        // The closer's callback requests the frame's close; the test raises SIGTERM below while a
        // transfer runs.
        SignalCloser closer(e.frame.get(), [&e] { e.frame->RequestClose(); });
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        e.ActiveDoc()->SetModifiedFlag();
        e.Active()->finishTransfer = [](CProgressWnd&) {};
        // SIGTERM arrives while the fifth value is read.
        int reads = 0;
        e.t.controller->answer = [&](int address, const std::string& text) {
            // Only PV texts count as reads, and the fifth raises SIGTERM before it is answered.
            if (text.rfind("PV ", 0) == 0 && ++reads == 5)
                std::raise(SIGTERM);
            return e.t.Answer(address, text);
        };
        e.t.ui.answers.push_back(MsgResult::No);
        e.t.ui.messages.clear();
        menuAction(*e.frame, "Read All")->trigger();
        // Fewer than twenty reads shows the transfer stopped soon after the request instead of
        // running on.
        QVERIFY2(reads < 20, "the transfer stopped at the request");
        // The frame hides only after the transfer has unwound, hence QTRY. The No queued above
        // answers the save question that the close asks.
        QTRY_VERIFY(!e.frame->isVisible());
        QCOMPARE(e.t.ui.messages, std::vector<std::string>({"Save changes to SITE.T3X?"}));
    }

    // --- Titles and placement ----------------------------------------------------------------

    void titlesNumberedAndMarkedModified()
    {
        FrameEnv e;
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        QMdiSubWindow* first = e.Mdi().currentSubWindow();
        QCOMPARE(first->windowTitle(), QString("SITE.T3X[*]"));
        QVERIFY(!first->isWindowModified());
        e.frame->NewWindow();
        QMdiSubWindow* second = e.Mdi().currentSubWindow();
        // A single window carries no number; a second window numbers both, as :1 and :2.
        QCOMPARE(first->windowTitle(), QString("SITE.T3X:1[*]"));
        QCOMPARE(second->windowTitle(), QString("SITE.T3X:2[*]"));

        e.ActiveDoc()->SetModifiedFlag();
        // UpdateAllViews passes the modified state on to every window of the document.
        e.ActiveDoc()->UpdateAllViews();
        QVERIFY(first->isWindowModified());
        QVERIFY(second->isWindowModified());

        second->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Back to one window, the number is dropped.
        QCOMPARE(first->windowTitle(), QString("SITE.T3X[*]"));
        // Saved, the mark goes.
        menuAction(*e.frame, "Save")->trigger();
        QVERIFY(!first->isWindowModified());
    }

    void newWindowsCascadeInsideTheArea()
    {
        FrameEnv e;
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        // Twelve more windows, thirteen in all.
        for (int i = 0; i < 12; ++i)
            e.frame->NewWindow();
        const QRect area = e.Mdi().viewport()->rect();
        QPoint last(-1, -1);
        for (QMdiSubWindow* w : e.Mdi().subWindowList()) {
            QVERIFY2(area.contains(w->geometry()),
                     qPrintable(QString("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
            // Each window lies inside the viewport, at a position other than that of the window
            // before it in the list.
            QVERIFY(w->pos() != last);
            last = w->pos();
        }
    }

    // --- Commands of a configuration window ------------------------------------------------

    void everyMenuActionOfAConfigurationWindow()
    {
        FrameEnv e;
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        CTarn3Doc& doc = *e.ActiveDoc();
        QMdiSubWindow* window = e.Mdi().currentSubWindow();
        e.Active()->finishTransfer = [](CProgressWnd&) {};
        // Reactivates the configuration window before each command, then runs the menu action by
        // its text; a missing action aborts the run.
        auto run = [&](const char* text) {
            // Codes the controller does not know open the error log beside it.
            if (window && e.Mdi().subWindowList().contains(window))
                e.Mdi().setActiveSubWindow(window);
            QAction* a = menuAction(*e.frame, text);
            if (!a)
                qFatal("no menu action %s", text);
            a->trigger();
        };

        // Read Selection reads the selected section only; Read All the rest too.
        e.Select(doc, CDirectory::System, 1);
        // These are the values the fake controller answers, read back into System 111 and Meter
        // 201.
        e.t.values["SY 111"] = "42";
        e.t.values["M1 201"] = "17";
        run("Read Selection");
        QCOMPARE(e.Value(doc, CDirectory::System, 111), std::string("42"));
        // The meter is outside the selection, so Read Selection leaves it empty.
        QCOMPARE(e.Value(doc, CDirectory::Meter, 201), std::string());
        run("Read All");
        QCOMPARE(e.Value(doc, CDirectory::Meter, 201), std::string("17"));

        // Dump Selection programs the selection, Dump All the meters too.
        e.Select(doc, CDirectory::System, 1);
        // Commands sent so far are dropped, so Sent sees only those of Dump Selection and Dump
        // All.
        e.t.controller->commands.clear();
        run("Dump Selection");
        QVERIFY(e.Sent("PC SY 111"));
        QVERIFY(!e.Sent("PC M1"));
        run("Dump All");
        QVERIFY(e.Sent("PC M1 201"));

        // Copy puts the selection on the clipboard; Paste applies it; Cut is not offered.
        e.Select(doc, CDirectory::System, -1);
        // Cut stays greyed, and Paste waits for a Copy, because init emptied the clipboard.
        QVERIFY(!menuAction(*e.frame, "Cut")->isEnabled());
        QVERIFY(!menuAction(*e.frame, "Paste")->isEnabled());
        run("Copy");
        QVERIFY(ValueMimeData::HasRecords(QGuiApplication::clipboard()->mimeData()));
        QVERIFY(menuAction(*e.frame, "Paste")->isEnabled());
        // The value is blanked so that Paste must restore it from the clipboard.
        doc.FindParam(CDirectory::System, 111)->SetValue(0, "");
        run("Paste");
        QCOMPARE(e.Value(doc, CDirectory::System, 111), std::string("42"));

        // Print and Print Preview open their dialogs; the document options theirs.
        g_lastModal.clear();
        watchModal();
        run("Print...");
        QCOMPARE(g_lastModal, QString(QPrintDialog::staticMetaObject.className()));
        g_lastModal.clear();
        watchModal();
        run("Print Preview");
        QCOMPARE(g_lastModal, QString(QPrintPreviewDialog::staticMetaObject.className()));
        g_lastModal.clear();
        watchModal();
        run("Options for this Tarnvale III...");
        // For the options, the test only checks that some modal dialog appeared.
        QVERIFY(!g_lastModal.isEmpty());

        // Save As writes the new file and takes its name.
        e.t.ui.files.push_back(e.t.dir / "COPY");
        run("Save As...");
        QVERIFY(std::filesystem::exists(e.t.dir / "COPY.T3X"));
        // The name typed without an extension gains .T3X, and the document takes it as its title.
        QCOMPARE(QString::fromStdString(doc.Title()), QString("COPY.T3X"));
        run("Save");
        QVERIFY(!doc.IsModified());

        // The window commands.
        auto configWindows = [&] {
            QList<QMdiSubWindow*> list;
            for (QMdiSubWindow* w : e.Mdi().subWindowList())
                if (qobject_cast<CSplitterFrame*>(w->widget()))
                    list << w;
            return list;
        };
        run("New Window");
        const auto windows = configWindows();
        QCOMPARE(windows.size(), 2);
        run("Tile Vertically");
        // Tile Vertically leaves the two windows apart, Cascade overlaps them, and Tile
        // Horizontally gives each one the viewport's width.
        QVERIFY(!windows[0]->geometry().intersects(windows[1]->geometry()));
        run("Cascade");
        QVERIFY(windows[0]->geometry().intersects(windows[1]->geometry()));
        run("Tile Horizontally");
        QCOMPARE(windows[0]->width(), e.Mdi().viewport()->width());
        run("Close");
        // The closed window goes once deferred deletes are run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(configWindows().size(), 1);
        run("Exit");
        QVERIFY(!e.frame->isVisible());
    }

    void greyedCommandDoesNotRunRightAfterASelectionChange()
    {
        FrameEnv e;
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        CTarn3Doc& doc = *e.ActiveDoc();
        QAction* copy = e.frame->commandAction(Command::EditCopy);
        QAction* paste = e.frame->commandAction(Command::EditPaste);
        e.Select(doc, CDirectory::System, -1);
        QVERIFY(copy->isEnabled());
        copy->trigger();
        QVERIFY(paste->isEnabled());

        // A recipe directory takes no System records: the states follow at once, with no
        // event loop turn in between, and the shortcut does nothing.
        e.Select(doc, CDirectory::Recipe, -1);
        QVERIFY(!copy->isEnabled());
        QVERIFY(!paste->isEnabled());
        const auto messages = e.t.ui.messages.size();
        QTest::keySequence(e.Active()->directoryView(), QKeySequence::Paste);
        // An unchanged message count means the Paste shortcut did nothing.
        QCOMPARE(e.t.ui.messages.size(), messages);
    }

    void statusPanesFollowTheLogsConfiguration()
    {
        FrameEnv e;
        QVERIFY(e.frame->OpenFile(QString::fromStdString(e.file.string())));
        CTarn3Doc& doc = *e.ActiveDoc();
        const QString state = e.frame->connectionStateText();
        QCOMPARE(state, CMainFrame::StateText(doc.ConnectionState()));
        e.gui.log.AddEntry(&doc, "Unable to read System 111 Code 111  : Program Code Not Used", nullptr);
        // The log's window opens as a sub-window and becomes current.
        QVERIFY(qobject_cast<QMdiSubWindow*>(e.Mdi().currentSubWindow()));
        QVERIFY(!e.Active()); // the log's window is active
        // The state pane keeps the configuration's state while the log's window is active, and the
        // port pane still starts with Com1.
        QCOMPARE(e.frame->connectionStateText(), state);
        QVERIFY(e.frame->portText().startsWith("Com1"));
    }
};

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
